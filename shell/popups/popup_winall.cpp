#include "shell/popups/popup_winall.h"

#include "common/timer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_enums.h"
#include "shell/core/game_manager.h"
#include "shell/popups/progress_rules.h"
#include "shell/scene_manager.h"
#include "shell/shell_services.h"

namespace game {
namespace {

void SetActive(engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

void Popup_WinAll::Show() {
    PopupBase::Show();
    if (settled_) {
        // Shown again within the same scene: the season is paid already; the navigator's
        // deactivation ended the delayed steps, so bring their results at once.
        SetActive(obj_EffectFirework, true);
        ShowNext(true);
        return;
    }
    ShowNext(false);
    SetActive(obj_EffectFirework, false);
    Settle();
    const engine::Ref<Popup_WinAll> self(this);
    Timer::Schedule(*this, kFireworksDelay, [self] {
        if (self) SetActive(self->obj_EffectFirework, true);
    });
    Timer::Schedule(*this, kNextDelay, [self] {
        if (self) self->ShowNext(true);
    });
}

void Popup_WinAll::ShowNext(bool shown) {
    SetActive(obj_BtnNext, shown);
    if (engine::Text* wait = txt_NextWait.Get()) wait->gameObject().SetActive(!shown);
}

void Popup_WinAll::Settle() {
    DataManager* dm = DataManager::ins.Get();
    if (dm == nullptr) {
        engine::Log::Error("Popup_WinAll shown without the save data; the season is not counted");
        return;
    }
    settled_ = true;
    static const std::vector<Data_Skin> kNoSkins;
    const auto& hair = GameManager::ins ? GameManager::ins->listSkins_Hair : kNoSkins;
    GameSave& save = dm->gameSave;
    // The season count, the level reset and the piggy bank are all changed before the bonus is
    // paid, and paying saves: the record never holds a counted season on the last level.
    totalGold = ApplySeasonWrap(save, dm->list_IDHairVIP, hair);
    engine::PlayerPrefs::SetString("Money", "");
    if (engine::Text* label = txt_Gold.Get()) label->SetText("+" + std::to_string(totalGold) + "$");
    if (engine::Text* label = txt_MultiGold.Get()) {
        label->SetText("+" + std::to_string(totalGold * kMultiRewardWinAll) + "$");
    }
    if (engine::Text* label = txt_Continue.Get()) {
        label->SetText("Move To Season " + std::to_string(save.victoryAllCount + 1));
    }
    if (engine::Text* label = txt_NextWait.Get()) {
        label->SetText("Season " + std::to_string(save.victoryAllCount + 1) + " is coming...");
    }
    dm->ChangeGold(totalGold, "EndGame", true);
    dm->SaveGame();  // also when the bonus was 0 and nothing was paid
}

void Popup_WinAll::GoHome() {
    if (SceneManager::ins) SceneManager::ins->ChangeForm(kSceneHome, 0.0f);
}

void Popup_WinAll::Btn_Next() {
    services::PlayClick();
    if (leaving_) return;
    leaving_ = true;
    const engine::Ref<Popup_WinAll> self(this);
    services::Interstitial("WinAll", [self] {
        if (self) self->GoHome();
    });
}

void Popup_WinAll::Btn_MultiReward() {
    services::PlayClick();
    if (leaving_) return;
    const engine::Ref<Popup_WinAll> self(this);
    services::Rewarded("MultiReward_WinAll", [self] {
        if (!self || self->leaving_ || !DataManager::ins) return;
        self->leaving_ = true;
        DataManager::ins->ChangeGold(self->totalGold * (kMultiRewardWinAll - 1),
                                     "Multi Reward_WinAll", true);
        services::ReportRewardComplete("Multi Reward_WinAll");
        self->GoHome();
    });
}

}  // namespace game
