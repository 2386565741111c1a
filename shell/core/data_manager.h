#pragma once
// Holds the save record for the whole run: loads it once, merges its lists with the catalogues,
// writes it back on every change of weight and when the application pauses, resumes or quits,
// and changes the gold balance.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "shell/core/game_save.h"

namespace game {

class DataManager : public engine::Behaviour {
  public:
    static inline engine::Ref<DataManager> ins;

    // Preference key of the record, and where a damaged record's text is kept aside.
    static constexpr std::string_view kSaveKey = "GameSave";
    static constexpr std::string_view kDamagedKey = "GameSave_damaged";

    bool isLoaded = false;

    // Remote switches, overwritten by the remote configuration at start.
    bool AOA_FirstOpen = true;
    bool AOA_SessionStart = true;
    bool AOA_SwitchApps = true;
    std::int64_t AOA_SwitchApps_Seconds = 15;
    bool Enable_ShowInterPopupRevive = true;
    bool enable_PopupRate = true;
    std::int64_t config_max_day_send_revenue = 1;
    std::int64_t min_value_revenue = 1;

    GameSave gameSave;

    std::vector<int> list_IDHairVIP;
    std::vector<int> list_IDBodyMan;
    std::vector<int> list_IDBodyWoman;

    void LoadData();
    void SaveGame();
    void ChangeGold(int amount, std::string_view nameEvent, bool isFirebase);
    void LoadListCharSkin();
    void LoadListMinigame();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void ReadStoredRecord();
    void CountSession();
    // Brings every value into its range; returns the names of the fields it had to change,
    // leaving out changes a smaller catalogue explains.
    std::vector<std::string> BringIntoRange();
    // Keeps the stored text under kDamagedKey and holds the preference backup for this run.
    void KeepOriginalAside(const std::vector<std::string>& fields);

    std::string storedText_;  // the record's text as it was read at launch
    bool keptAside_ = false;
};

}  // namespace game
