#pragma once
// The tug of war's module (its scenes and builder).

#include "shell/kit/minigame_module.h"

namespace game {

const MiniGameModule& MiniGameModule_tug_of_war();

}  // namespace game
