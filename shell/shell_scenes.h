#pragma once
// Registers the shell's scenes: the start-up scene "Form_Loading" with the run-long managers.

#include "platform/core/engine.h"

namespace game {

void RegisterShellScenes(engine::Engine& engine);

// Builds the run-long managers as persistent objects (a second copy destroys itself): the game
// manager with the save data and the sound, the ad, app-open ad and analytics managers.
void BuildRunLongManagers(engine::World& world);

}  // namespace game
