#include "shell/popups/popup_revive.h"

#include <utility>

#include "platform/anim/tween_transform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shell/core/constant.h"
#include "shell/core/data_manager.h"
#include "shell/minigame_session.h"
#include "shell/scene_manager.h"
#include "shell/shell_services.h"

namespace game {

void Popup_Revive::Show() {
    // The navigator deactivates the popup before every Show, which ends the countdown; a second
    // report while it is still open only restarts the countdown where it stood.
    const bool reopened = isOpened && !leaving_;
    PopupReviveBase::Show();
    if (!reopened) {
        time = kStartTime;
        leaving_ = false;
        isWacthingVideoAds = false;
        if (DataManager::ins) {
            int& deaths = DataManager::ins->gameSave.dieCount_levelCur;
            deaths = AddClamped(deaths, 1);
        }
        if (MiniGameSession* session = MiniGameSession::Current();
            session && session->onRevivePopupOpened) {
            session->onRevivePopupOpened();
        }
    }
    if (engine::Text* money = txt_Money.Get()) money->SetText(std::to_string(Constant::costRevive));
    if (engine::Image* button = image_ButtonFree.Get()) {
        button->color = services::RewardedReady() ? color_Ready : color_NotReady;
    }
    if (SceneManager::ins) SceneManager::ins->isPause = true;
    if (time >= 0) Tick();
    countdown_ = StartCoroutine(Countdown());
}

engine::Routine Popup_Revive::Countdown() {
    // Real seconds: the game's clock stands still while this popup shows. Steps are timed from
    // the start, so frame lengths do not add up to a drift.
    double next = engine::Time::realtimeSinceStartup();
    while (time >= 0 || isWacthingVideoAds) {
        next += kStepSeconds;
        co_await engine::WaitUntil{[next] { return engine::Time::realtimeSinceStartup() >= next; }};
        CountTime();
    }
}

void Popup_Revive::ShowTime() {
    if (engine::Text* label = txt_Time.Get()) label->SetText(std::to_string(time));
}

void Popup_Revive::Tick() {
    ShowTime();
    if (SoundObject* sound = soundCountdown.Get()) sound->PlaySound(0);
    if (engine::Text* label = txt_Time.Get()) {
        label->transform().SetLocalScale({1, 1, 1});
        engine::DOPunchScale(label->transform(), {0.35f, 0.35f, 0}, 0.4f).SetUpdate(true);
    }
}

void Popup_Revive::CountTime() {
    if (isWacthingVideoAds) return;
    if (engine::Image* button = image_ButtonFree.Get()) {
        button->color = services::RewardedReady() ? color_Ready : color_NotReady;
    }
    time -= 1;
    if (time >= 0) {
        Tick();
    } else if (time == -1) {
        LoseIt();
    }
}

void Popup_Revive::Resume(bool revived) {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    Close(true);
    if (SceneManager::ins) SceneManager::ins->isPause = false;
    if (MiniGameSession* session = MiniGameSession::Current()) {
        session->ReviveClosed(revived);
        if (session->onRevivePopupClosed) session->onRevivePopupClosed();
    }
}

void Popup_Revive::Btn_LoseIt() {
    services::PlayClick();
    LoseIt();
}

void Popup_Revive::LoseIt() {
    if (leaving_) return;  // one way out per opening: a second tap or the back key is ignored
    leaving_ = true;
    const engine::Ref<Popup_Revive> self(this);
    auto toEndGame = [self] {
        if (!self) return;
        self->Resume(false);
        if (SceneManager::ins) SceneManager::ins->ShowPopup_EndGame(false, true);
    };
    if (DataManager::ins && DataManager::ins->Enable_ShowInterPopupRevive) {
        services::Interstitial("", toEndGame);
    } else {
        toEndGame();
    }
}

void Popup_Revive::Btn_ReviveByAds() {
    services::PlayClick();
    if (leaving_ || isWacthingVideoAds) return;
    isWacthingVideoAds = true;
    const engine::Ref<Popup_Revive> self(this);
    services::Rewarded(
        "Revive",
        [self] {
            if (!self || self->leaving_) return;
            self->leaving_ = true;
            self->isWacthingVideoAds = false;
            self->Resume(true);
            if (auto revive = std::exchange(self->actionRevive, nullptr)) revive();
            services::ReportRewardComplete("Revive By Ads");
        },
        [self] {
            // No ad, or closed before the reward: the countdown goes on where it stood.
            if (self) self->isWacthingVideoAds = false;
        });
}

}  // namespace game
