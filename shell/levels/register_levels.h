#pragma once
// The level map popup template "Popup_Levels" and the transition scene "Form_Loading2".

#include "platform/core/engine.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// Registers both; call it before "Form_Loading" loads (the game manager picks the popup
// template up by name when it wakes).
void RegisterLevelsAndTransition(engine::Engine& engine);

// The builders on their own, for tests and tools.
engine::GameObject& BuildPopupLevels(engine::World& world);
void BuildTransitionScene(engine::World& world);

}  // namespace game
