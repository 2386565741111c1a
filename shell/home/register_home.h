#pragma once
// The home scene "Form_Home_reskin_2": its navigator, the home form and the 3D stage with the
// player's character, AI contestants and the piggy bank.

#include "platform/core/engine.h"

namespace game {

// Registers the home scene and the piggy-bank coin template ("PiggyCoin", unless one is
// registered already).
void RegisterHomeScene(engine::Engine& engine);

}  // namespace game
