#pragma once
// The in-game head-up form of Red Light Green Light: the shell's in-game form with the match's
// clock, the hold-to-run hint, the red and green light signs and the two full-screen effects.

#include "platform/core/object.h"
#include "shell/kit/form_gameplay.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class RedLightGreenLight;
class SoundObject;

class RlglGamePlayForm : public Form_GamePlay {
  public:
    RlglGamePlayForm() { timeCountdown = 30; }
    engine::Ref<engine::GameObject> obj_Hint;  // "HOLD TO RUN"
    engine::Ref<engine::GameObject> obj_ImgRedLight, obj_ImgGreenLight;
    engine::Ref<engine::GameObject> obj_TurnCue;  // "TURNING" with a raised hand: stop now
    engine::Ref<engine::GameObject> obj_EffectRedLight, obj_EffectDie;
    engine::Ref<RedLightGreenLight> redLightGreenLight;
    engine::Ref<engine::GameObject> obj_ClockPanel, obj_Confetti;

    void SetClock(int seconds);
    void SetClockWarning();
    // The win at the line: the signs and the clock step aside, confetti falls.
    void ShowCelebration();
};

}  // namespace game
