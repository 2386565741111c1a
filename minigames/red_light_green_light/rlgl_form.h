#pragma once
// The in-game head-up form of Red Light Green Light: the clock, the hold-to-run hint, the red
// and green light signs and the two full-screen effects. It carries the match's shared flags.

#include "platform/core/object.h"
#include "shell/form_base.h"
#include "shell/game_enums.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class RedLightGreenLight;
class SoundObject;

class RlglGamePlayForm : public FormBase {
  public:
    bool isStartGame = false;
    bool isEndGame = false;
    int timeCountdown = 30;
    int top = 0;  // the player's finishing place
    MiniGame miniGame = MiniGame::RedLightGreenLight;
    engine::Ref<engine::Text> txt_Time;
    engine::Ref<engine::GameObject> obj_Hint;  // "HOLD TO RUN"
    engine::Ref<engine::GameObject> obj_ImgRedLight, obj_ImgGreenLight;
    engine::Ref<engine::GameObject> obj_EffectRedLight, obj_EffectDie;
    engine::Ref<RedLightGreenLight> redLightGreenLight;
    engine::Ref<SoundObject> soundLast10Serconds;

    void SetClock(int seconds);
    void SetClockWarning();
};

}  // namespace game
