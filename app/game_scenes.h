#pragma once
// Every scene and popup template of the game, registered as the executable has them: the
// shell's screens, the sandbox and every mini-game of the build. Tests of the assembled game
// register the same set through this.

#include "platform/core/engine.h"
#include "shell/kit/minigame_module.h"

namespace app {

void RegisterGameScenes(engine::Engine& engine, game::Pilot pilot);

}  // namespace app
