#pragma once
// The team-up mini-game's module (its scene and builder).

#include "shell/kit/minigame_module.h"

namespace game {

const MiniGameModule& MiniGameModule_team_up();

}  // namespace game
