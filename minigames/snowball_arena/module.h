#pragma once
// The snowball arena's module (its scenes and builder).

#include "shell/kit/minigame_module.h"

namespace game {

const MiniGameModule& MiniGameModule_snowball_arena();

}  // namespace game
