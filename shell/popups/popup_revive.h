#pragma once
// A second chance for a player who just died: the game stands still (time scale 0) while a
// countdown of real seconds runs 3, 2, 1, 0; watching a rewarded ad brings the player back,
// giving up or the countdown's end leads to the end-of-game popup as a loss.

#include <functional>

#include "platform/core/coroutine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/core/sound.h"
#include "shell/popups.h"

namespace game {

class Popup_Revive : public PopupReviveBase {
  public:
    static constexpr int kStartTime = 3;
    static constexpr float kStepSeconds = 1.0f;  // one countdown step per real second

    int time = kStartTime;
    bool isWacthingVideoAds = false;
    engine::Ref<engine::Text> txt_Time, txt_Money;
    engine::Ref<engine::Image> image_ButtonFree;
    engine::Ref<engine::GameObject> obj_LoseIt;
    engine::Ref<SoundObject> soundCountdown;
    engine::Vec4 color_Ready{1, 1, 1, 1};
    engine::Vec4 color_NotReady{0.55f, 0.55f, 0.55f, 1};

    void Show() override;
    void CountTime();
    void Btn_ReviveByAds();
    void Btn_LoseIt();
    void LoseIt();
    void SetReborn(std::function<void()> c) { actionRevive = std::move(c); }
    // The back key and the give-up button take the same path.
    void GiveUp() override { LoseIt(); }

    // Whether a way out (revive or give-up) has been taken since the popup opened.
    bool IsLeaving() const { return leaving_; }

  private:
    engine::Routine Countdown();
    void Resume(bool revived);
    void ShowTime();
    void Tick();

    bool leaving_ = false;
    engine::CoroutineHandle countdown_;
};

}  // namespace game
