#pragma once
// The popup that closes a season after the last level was won or skipped: it counts the season,
// picks a VIP hair offer for the home screen, pays the season bonus (the piggy bank plus a fixed
// sum, three-fold for a rewarded ad), puts the player back on level 0 and sends them home.

#include "platform/ui/text.h"
#include "shell/form_base.h"

namespace game {

class Popup_WinAll : public PopupBase {
  public:
    static constexpr float kFireworksDelay = 0.8f;
    static constexpr float kNextDelay = 3.5f;

    int totalGold = 0;
    engine::Ref<engine::Text> txt_Gold, txt_MultiGold, txt_Continue;
    // Shown in the continue button's place until the button comes.
    engine::Ref<engine::Text> txt_NextWait;
    engine::Ref<engine::GameObject> obj_BtnNext, obj_EffectFirework;

    void Show() override;
    void Btn_Next();
    void Btn_MultiReward();
    // Back key: the same as the continue button. Closing alone would bring back the end-of-game
    // popup below, whose buttons lead here again.
    void OnBackKey() override { Btn_Next(); }

    // Whether this popup has paid its season (it pays once, however often it is shown).
    bool IsSettled() const { return settled_; }

  private:
    void Settle();
    void ShowNext(bool shown);
    void GoHome();

    bool settled_ = false;
    bool leaving_ = false;
};

}  // namespace game
