/*
 * Moves values between the settings controls and the save. Show fills the controls from the save,
 * and the button and cheat handlers copy changes back. Level and season are tied together by
 * totalLevel = level + victoryAllCount * catalogue length, so the cheats that change either one
 * recompute the total. Volume and gold changes call SaveGame at once, while vibration, level,
 * season and skin changes stay in memory until a later save, such as the one made on closing.
 */
#include "shell/settings/popup_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shell/core/data_manager.h"
#include "shell/core/debug_tools.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"
#include "shell/settings/settings_kit.h"

namespace game {

namespace {

// A slider's value as a whole percent; the slider is bounded, but a template may not be.
int Percent(const engine::Ref<engine::Slider>& slider, int fallback) {
    const engine::Slider* s = slider.Get();
    // Callers pass the stored volume as the fallback, so a missing slider leaves the setting as it
    // was.
    if (s == nullptr) return fallback;
    // The cast drops the fraction before clamping: 79.9 gives 79, and 130 gives 100.
    return std::clamp(static_cast<int>(s->value()), 0, 100);
}

// Zero stands for no catalogue: CheatLevel then does nothing, and CheatSeason's total reduces to
// the level alone.
int CatalogueLength() {
    return GameManager::ins ? static_cast<int>(GameManager::ins->listMiniGame.size()) : 0;
}

}  // namespace

// The options must be in place before Select runs, because it clamps the index against their
// count.
void LevelDropdown::SetOptions(std::vector<std::string> names, int selected) {
    options = std::move(names);
    Select(selected);
}

void LevelDropdown::Select(int index) {
    // The empty case is split off first, since clamping to an upper bound of -1 below a lower
    // bound of 0 is undefined. The caption counts from one, so value 0 reads "1. " and the name.
    value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (engine::Text* caption = txt_Caption.Get()) {
        caption->SetText(options.empty() ? std::string("-")
                                         : std::to_string(value + 1) + ". " +
                                               options[static_cast<std::size_t>(value)]);
    }
}

void Popup_Settings::Show() {
    PopupBase::Show();
    if (!DataManager::ins) return;
    const GameSave& save = DataManager::ins->gameSave;
    // Without notification: showing the stored values must not write them back.
    if (engine::Slider* music = slider_Music.Get()) {
        music->SetValueWithoutNotify(static_cast<float>(save.volumeMusic));
    }
    if (engine::Slider* sound = slider_Sound.Get()) {
        sound->SetValueWithoutNotify(static_cast<float>(save.volumeSound));
    }
    ShowVibration(save.isVibrate);
    SetActive(obj_SaveReplay, debug_tools::Enabled());
    SetActive(obj_ReplayNotice, false);
    if (engine::Text* notice = txt_ReplayNotice.Get()) notice->SetText("");

    const bool marketing = GameManager::ins && GameManager::ins->isBuildMarketing;
    if (!obj_Cheat) return;
    if (!marketing) {
        obj_Cheat->SetActive(false);
        return;
    }
    // From here on the marketing flag was read through GameManager::ins, so the manager is known
    // to exist and is used without another check.
    obj_Cheat->SetActive(true);
    // Shown counting from one: a victoryAllCount of 2 appears as season 3, and CheatSeason
    // subtracts the one again.
    if (engine::Text* season = inputField_Season.Get()) {
        season->SetText(std::to_string(save.victoryAllCount + 1));
    }
    if (LevelDropdown* levels = dropdown_Level.Get()) {
        std::vector<std::string> names;
        // Names are added in catalogue order, so the dropdown's index is the level number that
        // CheatLevel stores.
        for (MiniGame game : GameManager::ins->listMiniGame)
            names.emplace_back(NameOf(game));
        levels->SetOptions(std::move(names), save.level);
    }
    if (engine::Text* money = inputField_Money.Get()) money->SetText(std::to_string(save.gold));
    if (engine::Toggle* toggle = toggle_AllSkins.Get()) {
        toggle->SetIsOnWithoutNotify(GameManager::ins->isHideUI);
    }
}

void Popup_Settings::ShowVibration(bool on) {
    SetActive(obj_Vibration_On, on);
    SetActive(obj_Vibration_Off, !on);
}

// The new volume goes into the save before ReloadMusic is called, so a reload that reads the
// setting finds the new value.
void Popup_Settings::BtnReloadMusic() {
    if (!DataManager::ins) return;
    DataManager::ins->gameSave.volumeMusic =
        Percent(slider_Music, DataManager::ins->gameSave.volumeMusic);
    DataManager::ins->SaveGame();
    if (!GameManager::ins) return;
    if (auto* sound = GameManager::ins->soundManager.Get()) {
        sound->ReloadMusic();
    }
}

void Popup_Settings::BtnReloadSound() {
    if (!DataManager::ins) return;
    // Sounds started from now on read the new setting.
    DataManager::ins->gameSave.volumeSound =
        Percent(slider_Sound, DataManager::ins->gameSave.volumeSound);
    DataManager::ins->SaveGame();
}

void Popup_Settings::BtnVibration() {
    settings::PlayClick();
    if (!DataManager::ins) return;
    // A reference into the save, so the flip changes the stored setting directly.
    bool& vibrate = DataManager::ins->gameSave.isVibrate;
    vibrate = !vibrate;
    ShowVibration(vibrate);
}

// Show hides this button when the debug tools are off, and the guard here also covers a call made
// by another route. Success and failure both show their message; only the colour differs.
void Popup_Settings::BtnSaveReplay() {
    settings::PlayClick();
    if (!debug_tools::Enabled()) return;
    const debug_tools::Outcome outcome = debug_tools::SaveLastReplay();
    engine::Log::Info("Save last game replay: {}", outcome.message);
    SetActive(obj_ReplayNotice, true);
    if (engine::Text* notice = txt_ReplayNotice.Get()) {
        notice->SetText(outcome.message);
        notice->color = outcome.ok ? palette::kGreen : palette::kPink;
    }
}

void Popup_Settings::BtnClose() {
    settings::PlayClick();
    Close(true);
    settings::Save();
}

// Same steps as BtnClose without the click sound, so leaving by the back key keeps the changes
// too.
void Popup_Settings::OnBackKey() {
    Close(true);
    settings::Save();
}

void Popup_Settings::CheatLevel() {
    const LevelDropdown* levels = dropdown_Level.Get();
    const int length = CatalogueLength();
    if (levels == nullptr || !DataManager::ins || length == 0) return;
    GameSave& save = DataManager::ins->gameSave;
    // Clamped again because the catalogue's current length, not the dropdown's list, decides which
    // levels are valid.
    save.level = std::clamp(levels->value, 0, length - 1);
    // With nine games, level 4 and two completed seasons give 4 + 2 * 9 = 22.
    save.totalLevel = save.level + save.victoryAllCount * length;
}

// Text that is not a number changes nothing. Typing 3 stores index 2, while 0 or a negative number
// stores 0, and large numbers stop at kMaxSeasonIndex.
void Popup_Settings::CheatSeason() {
    const engine::Text* field = inputField_Season.Get();
    int season = 0;
    if (field == nullptr || !DataManager::ins) return;
    if (!settings::ParseInt(field->text, season)) {
        engine::Log::Info("Season cheat: '{}' is not a number", field->text);
        return;
    }
    GameSave& save = DataManager::ins->gameSave;
    // Subtracting in 64 bits: the lowest integer typed must not wrap round.
    const int index = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(season) - 1, 0, kMaxSeasonIndex));
    // The comparison has to come before the assignment below; retyping the current season keeps
    // the piggy bank, and only a real change empties it.
    if (index != save.victoryAllCount) save.piggyBank = 0;
    save.victoryAllCount = index;
    save.totalLevel = save.level + save.victoryAllCount * CatalogueLength();
}

void Popup_Settings::CheatMoney() {
    const engine::Text* field = inputField_Money.Get();
    int amount = 0;
    if (field == nullptr || !DataManager::ins) return;
    if (!settings::ParseInt(field->text, amount)) {
        engine::Log::Info("Gold cheat: '{}' is not a number", field->text);
        return;
    }
    // The amount is limited before it reaches ChangeGold, so a negative entry counts as 0.
    DataManager::ins->ChangeGold(std::clamp(amount, 0, kMaxCheatGold), "Cheat", false);
    DataManager::ins->SaveGame();
}

void Popup_Settings::CheatUnlockAllSkins() {
    const engine::Toggle* toggle = toggle_AllSkins.Get();
    if (toggle == nullptr || !toggle->enabled() || !DataManager::ins) return;
    GameSave& save = DataManager::ins->gameSave;
    // Only the unlock flags of hair and body skins are set; which skin is worn does not change.
    for (Skin_Save& skin : save.listSkins_Hair)
        skin.isUnlock = true;
    for (Skin_Save& skin : save.listSkins_Body)
        skin.isUnlock = true;
}

// The flag in GameManager is flipped first and then copied to the toggle, so the flag decides and
// the toggle only mirrors it. Setting it without notification keeps this copy from raising another
// change event.
void Popup_Settings::CheatHideUI() {
    if (!GameManager::ins) return;
    GameManager::ins->isHideUI = !GameManager::ins->isHideUI;
    if (engine::Toggle* toggle = toggle_AllSkins.Get()) {
        toggle->SetIsOnWithoutNotify(GameManager::ins->isHideUI);
    }
}

}  // namespace game
