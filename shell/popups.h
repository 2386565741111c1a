#pragma once
// The two popups of the mini-game contract: the end-of-game popup (a win or a loss) and the
// revive popup (a second chance for a rewarded ad). Their full content, rewards and buttons are
// built on these bases.

#include <functional>

#include "shell/form_base.h"

namespace game {

class PopupEndGameBase : public PopupBase {
  public:
    bool isWin = false;
    bool isLoseItRevive = false;  // opened by the revive popup after the player gave up
};

class PopupReviveBase : public PopupBase {
  public:
    // Restores the player and resumes play; run once if the player revives.
    std::function<void()> actionRevive;

    // The back key gives up, as the give-up button does, so the game never stays paused.
    void OnBackKey() override { GiveUp(); }
    virtual void GiveUp() = 0;
};

}  // namespace game
