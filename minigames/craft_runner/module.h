#pragma once
// The Craft runner's module (its scenes and builder).

#include "shell/kit/minigame_module.h"

namespace game {

const MiniGameModule& MiniGameModule_craft_runner();

}  // namespace game
