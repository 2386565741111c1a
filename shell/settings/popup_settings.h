#pragma once
// The settings popup: music and sound volume (sliders 0 to 100, in percent), vibration, and in
// marketing builds a cheat panel (level, season, gold, unlock all skins, hide the interface);
// with the debug tools on (shell/core/debug_tools.h), "Save last game replay".

#include <string>
#include <vector>

#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/popups.h"

namespace game {

// A drop-down list stand-in for the level cheat: a caption showing the selected option, stepped
// with its previous and next buttons.
class LevelDropdown : public engine::Behaviour {
  public:
    std::vector<std::string> options;
    int value = 0;
    engine::Ref<engine::Text> txt_Caption;

    void SetOptions(std::vector<std::string> names, int selected);
    void Select(int index);  // clamped to the options
    void Previous() { Select(value - 1); }
    void Next() { Select(value + 1); }
};

class Popup_Settings : public PopupBase {
  public:
    static constexpr int kMaxSeasonIndex = 18;  // the number of MiniGame values minus 1
    static constexpr int kMaxCheatGold = 99999;

    engine::Ref<engine::GameObject> obj_Vibration_On, obj_Vibration_Off;
    engine::Ref<engine::Slider> slider_Music, slider_Sound;
    engine::Ref<engine::GameObject> obj_Cheat;
    // The cheat fields hold typed text; the panel's step buttons edit it.
    engine::Ref<engine::Text> inputField_Season, inputField_Money;
    engine::Ref<LevelDropdown> dropdown_Level;
    engine::Ref<engine::Toggle> toggle_AllSkins;
    // The debug tools' button and the strip under it that tells what it did.
    engine::Ref<engine::GameObject> obj_SaveReplay, obj_ReplayNotice;
    engine::Ref<engine::Text> txt_ReplayNotice;

    void Show() override;
    void BtnReloadMusic();
    void BtnReloadSound();
    void BtnVibration();
    void BtnClose();
    // The back key closes like the close button, saving what was changed.
    void OnBackKey() override;

    void CheatLevel();
    void CheatSeason();
    void CheatMoney();
    void CheatUnlockAllSkins();
    void CheatHideUI();
    // Saves the last finished level's recording into the data folder's replays folder and says
    // so (or why not) on the notice line.
    void BtnSaveReplay();

  private:
    void ShowVibration(bool on);
};

}  // namespace game
