#pragma once
// The snowball arena's head-up form: the shell's in-game form with the match's clock frame, the
// start popup (its first-time explanation and its tap-to-start line), the tutorial hand and the
// count of contestants still standing.

#include "platform/core/object.h"
#include "shell/kit/form_gameplay.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SutDatGamePlayForm : public Form_GamePlay {
  public:
    engine::Ref<engine::GameObject> obj_TimerFrame;
    engine::Ref<engine::GameObject> obj_PopupTutorial;
    engine::Ref<engine::GameObject> obj_Info;  // the first-time explanation
    engine::Ref<engine::GameObject> obj_Tutorial;
    engine::Ref<engine::GameObject> obj_Hand;
    engine::Ref<engine::Text> txt_Alive;
};

}  // namespace game
