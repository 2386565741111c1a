#pragma once
// The in-game form of Move Stop Move: the shell's in-game form with the alive counter, the
// match clock, the "ready" overlay and the weapon-choice panel.

#include "platform/core/object.h"
#include "shell/kit/form_gameplay.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Move_GameManager;
class Move_SelectWeapon_2;

class MsmGamePlayForm : public Form_GamePlay {
  public:
    engine::Ref<engine::GameObject> obj_Hud;  // the labels hidden while the player lies dead
    engine::Ref<engine::Text> txt_Alive, txt_Clock;
    engine::Ref<engine::CanvasGroup> obj_Ready;  // the "tap to fight" overlay
    engine::Ref<Move_SelectWeapon_2> selectWeapon;
    engine::Ref<Move_GameManager> manager;
};

}  // namespace game
