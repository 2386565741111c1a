#pragma once
// The glass bridge's module (its scenes and builder).

#include "shell/kit/minigame_module.h"

namespace game {

const MiniGameModule& MiniGameModule_glass_bridge();

}  // namespace game
