#pragma once
// The home screen's piggy bank: a jar that fills with physical coins as the piggy-bank balance
// grows. The coins lying in it (positions and tilts) are stored under the preference key
// "Money" so the pile looks the same on the next visit.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/scene_registry.h"

namespace game {

struct Money_Data {
    engine::Vec3 pos{0, 0, 0};
    engine::Vec3 euler{0, 0, 0};  // world rotation, degrees
};

struct MoneyInPiggyBank {
    std::vector<Money_Data> moneys;  // in spawn order
};

// {"moneys":[{"pos":{"x":..,"y":..,"z":..},"euler":{...}}, ...]}
std::string ToJson(const MoneyInPiggyBank& record);
// Nothing for an empty text. Text that is not such a record (damaged, hand-edited, another
// format, non-finite numbers) also gives nothing, with the reason in `error`: a bad record
// counts as an empty bank rather than stopping the home screen.
std::optional<MoneyInPiggyBank> ParseMoney(std::string_view text, std::string* error = nullptr);

class PiggyBankControl : public engine::Behaviour {
  public:
    static inline engine::Ref<PiggyBankControl> instance;
    static constexpr std::string_view kMoneyKey = "Money";

    engine::Template Money_Model;
    engine::Ref<engine::GameObject> pos_init;  // spawn point; coins become its children
    std::optional<MoneyInPiggyBank> mipbs;
    std::vector<engine::Ref<engine::GameObject>> moneys;
    engine::CoroutineHandle coroutine_Spawn;
    engine::CoroutineHandle coroutine_freeSpawn;
    bool isRun = false;
    bool isPress = false;

    // Recreates the stored coins.
    void load_and_init();
    // The number of stored coins (0 when nothing, or nothing readable, is stored).
    int Money_Count();
    // Spawns ceil(timeSpawn / interval) coins, one every `interval` seconds after 0.3 s, then
    // stores the pile, and again 3 s later once the coins have settled.
    void SpawnMoney(float timeSpawn, float interval);
    // Stops a running timed spawn; what it spawned so far is not stored.
    void StopSpawn();
    bool IsSpawning() const;
    // Empties the bank and its record.
    void DeleteData();
    // Stores the coins now in the bank.
    void save();
    // The coins now in the bank (destroyed ones are not counted).
    int CoinCount() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    engine::GameObject* SpawnCoin(engine::Vec3 position, engine::Quat rotation);
    engine::GameObject* SpawnRandomCoin();
    std::optional<MoneyInPiggyBank> ReadStored();
    engine::Routine SpawnRoutine(int count, float interval);
    engine::Routine FreeSpawnRoutine();
};

}  // namespace game
