#pragma once
// The in-game head-up form of candy carving: the shell's in-game form with the clock on its
// panel, the hint that tells what to tap, the red miss warning and the (hidden) skip button.

#include "platform/core/object.h"
#include "shell/kit/form_gameplay.h"

namespace engine {
class GameObject;
}

namespace game {

class TachKeoGamePlayForm : public Form_GamePlay {
  public:
    TachKeoGamePlayForm() { timeCountdown = 30; }
    engine::Ref<engine::GameObject> obj_TimerPanel;  // the clock's panel (txt_Time is on it)
    engine::Ref<engine::GameObject> obj_Instruction;
    engine::Ref<engine::GameObject> obj_Warning;
    engine::Ref<engine::GameObject> obj_Skip;
    engine::Ref<engine::GameObject> obj_TapHint;  // the ring over the first piece to tap
};

}  // namespace game
