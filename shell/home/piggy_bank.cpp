/*
 * Drops coins into the jar as physics objects and remembers how they lie, so the pile can be
 * rebuilt. Coins exist in two forms: moneys refers to the objects in the world, and mipbs is the
 * record last read from or written to the preferences as JSON. save() goes from objects to record
 * to preferences, load_and_init() the other way, and a timed spawn ends by saving. New coins are
 * only in the world until save() runs, so Money_Count() and CoinCount() can differ.
 */
#include "shell/home/piggy_bank.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/storage/bounded_json.h"
#include "platform/storage/player_prefs.h"

namespace game {
namespace {

using nlohmann::json;

json VectorJson(engine::Vec3 v) {
    return json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

// out is written only after all three numbers pass, so a failed read leaves it untouched. The
// finite check is made on the float, because a number such as 1e300 fits a double but not a float.
bool ReadVector(const json& node, engine::Vec3& out) {
    if (!node.is_object()) return false;
    float parts[3];
    const char* keys[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        const auto it = node.find(keys[i]);
        if (it == node.end() || !it->is_number()) return false;
        parts[i] = it->get<float>();
        if (!std::isfinite(parts[i])) return false;
    }
    out = {parts[0], parts[1], parts[2]};
    return true;
}

}  // namespace

// A record without coins still gives an object with an empty array, which ParseMoney reads back as
// zero coins, not as an error.
std::string ToJson(const MoneyInPiggyBank& record) {
    json list = json::array();
    for (const Money_Data& m : record.moneys) {
        list.push_back(json{{"pos", VectorJson(m.pos)}, {"euler", VectorJson(m.euler)}});
    }
    return json{{"moneys", list}}.dump();
}

// All or nothing: one bad coin rejects the whole record, so a caller never gets part of a pile.
// error may be null and is written only on failure.
std::optional<MoneyInPiggyBank> ParseMoney(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<MoneyInPiggyBank> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    if (text.empty()) return fail("empty");
    // Bounded: the text comes from the preferences, which a player can edit.
    const std::optional<json> parsed = engine::ParseJsonBounded(text);
    if (!parsed) return fail("not JSON, or nested too deep");
    const json& root = *parsed;
    if (!root.is_object()) return fail("not a JSON object");
    const auto list = root.find("moneys");
    if (list == root.end() || !list->is_array()) return fail("no \"moneys\" array");
    MoneyInPiggyBank record;
    record.moneys.reserve(list->size());
    for (const json& entry : *list) {
        Money_Data coin;
        // The contains checks must come first: operator[] on a const json requires the key to
        // exist.
        if (!entry.is_object() || !entry.contains("pos") || !entry.contains("euler") ||
            !ReadVector(entry["pos"], coin.pos) || !ReadVector(entry["euler"], coin.euler)) {
            return fail("a coin without a readable pos and euler");
        }
        record.moneys.push_back(coin);
    }
    return record;
}

void PiggyBankControl::Awake() {
    instance = engine::Ref<PiggyBankControl>(this);
}

void PiggyBankControl::OnDestroy() {
    // If another bank has taken over instance in its own Awake, the end of this one must not clear
    // it.
    if (instance.Get() == this) instance.Reset();
}

std::optional<MoneyInPiggyBank> PiggyBankControl::ReadStored() {
    const std::string text = engine::PlayerPrefs::GetString(kMoneyKey);
    // Having nothing stored is a normal state and passes silently; only text that fails to parse
    // is logged.
    if (text.empty()) return std::nullopt;
    std::string why;
    std::optional<MoneyInPiggyBank> record = ParseMoney(text, &why);
    if (!record) engine::Log::Error("Lỗi: the stored piggy-bank coins are unreadable ({})", why);
    return record;
}

// Coins enter moneys here, which is how save(), CoinCount() and DeleteData() find them. Returns
// null when no coin could be made, and then nothing is added.
engine::GameObject* PiggyBankControl::SpawnCoin(engine::Vec3 position, engine::Quat rotation) {
    engine::GameObject* parent = pos_init.Get();
    if (!Money_Model || parent == nullptr) {
        engine::Log::Error("PiggyBankControl has no coin template or spawn point");
        return nullptr;
    }
    engine::GameObject* coin =
        engine::Instantiate(world(), Money_Model, position, rotation, &parent->transform());
    if (coin != nullptr) moneys.emplace_back(coin);
    return coin;
}

engine::GameObject* PiggyBankControl::SpawnRandomCoin() {
    const engine::GameObject* parent = pos_init.Get();
    // SpawnCoin makes the same check, logs the error and returns null, so the message is written
    // in one place.
    if (parent == nullptr) return SpawnCoin({}, engine::kIdentityRotation);
    const engine::Vec3 euler{static_cast<float>(engine::Random::Range(0, 360)),
                             static_cast<float>(engine::Random::Range(0, 360)),
                             static_cast<float>(engine::Random::Range(0, 360))};
    return SpawnCoin(parent->transform().position(), engine::QuatFromEuler(euler));
}

// Adds to the coins already in moneys instead of replacing them, so calling it twice gives each
// stored coin twice.
void PiggyBankControl::load_and_init() {
    mipbs = ReadStored();
    if (!mipbs) return;
    for (const Money_Data& m : mipbs->moneys)
        SpawnCoin(m.pos, engine::QuatFromEuler(m.euler));
}

// Counts the stored record, not the coins in the world, and replaces mipbs with what it read.
int PiggyBankControl::Money_Count() {
    mipbs = ReadStored();
    return mipbs ? static_cast<int>(mipbs->moneys.size()) : 0;
}

int PiggyBankControl::CoinCount() const {
    int count = 0;
    // A coin queued for destruction can still be reached through its Ref, so it is left out here
    // and in save().
    for (const auto& coin : moneys)
        count += coin && !coin->IsDestroyQueued();
    return count;
}

void PiggyBankControl::save() {
    if (!mipbs) mipbs.emplace();
    mipbs->moneys.clear();
    for (const auto& ref : moneys) {
        const engine::GameObject* coin = ref.Get();
        if (coin == nullptr || coin->IsDestroyQueued()) continue;
        mipbs->moneys.push_back({coin->transform().position(), coin->transform().eulerAngles()});
    }
    engine::PlayerPrefs::SetString(kMoneyKey, ToJson(*mipbs));
}

void PiggyBankControl::DeleteData() {
    engine::PlayerPrefs::SetString(kMoneyKey, "");
    mipbs.reset();
    for (auto& ref : moneys) {
        if (engine::GameObject* coin = ref.Get()) world().Destroy(*coin);
    }
    // Dropping the refs at once makes CoinCount() 0 without waiting for the objects to go.
    moneys.clear();
}

// A started interval counts as a whole one: a time of 1.0 at 0.25 gives 4 coins, 1.1 gives 5. The
// thousandth taken off keeps a quotient that comes out a hair above 4 from becoming 5. A time of 0
// or less drops no coins but still runs the routine, and so still saves.
void PiggyBankControl::SpawnMoney(float timeSpawn, float interval) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(interval > 0.0f)) {
        // Counting the time down by a zero step would never end.
        engine::Log::Error("Lỗi: piggy-bank spawn interval {} is not above 0", interval);
        return;
    }
    // A new call replaces a timed spawn under way, so two never drop coins side by side.
    StopSpawn();
    // Coins are counted up front: subtracting the interval from the time again and again
    // drifts in floating point and could add one coin too many.
    const int count =
        timeSpawn > 0.0f ? static_cast<int>(std::ceil(timeSpawn / interval - 1e-3f)) : 0;
    coroutine_Spawn = StartCoroutine(SpawnRoutine(count, interval));
}

bool PiggyBankControl::IsSpawning() const {
    return coroutine_Spawn && engine::detail::IsCoroutineLive(coroutine_Spawn);
}

void PiggyBankControl::StopSpawn() {
    if (IsSpawning()) StopCoroutine(coroutine_Spawn);
    coroutine_Spawn = {};
}

engine::Routine PiggyBankControl::SpawnRoutine(int count, float interval) {
    co_await engine::WaitForSeconds{0.3f};
    for (int i = 0; i < count; ++i) {
        SpawnRandomCoin();
        co_await engine::WaitForSeconds{interval};
    }
    // Stores the coins even if the routine is stopped while they settle. The last ones may still
    // be moving, so the second save replaces these positions with later ones.
    save();
    co_await engine::WaitForSeconds{3.0f};  // the coins settle
    save();
    coroutine_Spawn = {};
}

// Has no end of its own and never saves. It runs until Update() stops it through
// coroutine_freeSpawn; StopSpawn() handles only the timed spawn.
engine::Routine PiggyBankControl::FreeSpawnRoutine() {
    for (;;) {
        SpawnRandomCoin();
        co_await engine::WaitForSeconds{0.2f};
    }
}

void PiggyBankControl::Update() {
#ifndef NDEBUG
    // Debug keys, in debug builds only: a player's keyboard must not empty the bank.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        // Odd presses start the free spawn, even ones stop it; its coins are not stored until
        // something calls save().
        isPress = !isPress;
        if (isPress) {
            isRun = true;
            coroutine_freeSpawn = StartCoroutine(FreeSpawnRoutine());
        } else {
            isRun = false;
            if (coroutine_freeSpawn) StopCoroutine(coroutine_freeSpawn);
            coroutine_freeSpawn = {};
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
        save();
        engine::Log::Info("save data");
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) {
        load_and_init();
        engine::Log::Info("Load & init");
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) {
        engine::Log::Info("{}", engine::PlayerPrefs::GetString(kMoneyKey));
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::D)) {
        DeleteData();
        engine::Log::Info("delete data");
    }
#endif
}

}  // namespace game
