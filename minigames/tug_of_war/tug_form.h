#pragma once
// The tug of war's head-up form: the shell's in-game form ("Level N", the clock) with the
// match's panels under it (start panel and tutorial pages, the gauge, the screen effects).

#include "shell/kit/form_gameplay.h"

namespace game {

class TugGamePlayForm : public Form_GamePlay {
  public:
    TugGamePlayForm() { timeCountdown = 30; }
};

}  // namespace game
