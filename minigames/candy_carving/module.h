#pragma once
// Candy carving's module (its scene and builder).

#include "shell/kit/minigame_module.h"

namespace game {

const MiniGameModule& MiniGameModule_candy_carving();

}  // namespace game
