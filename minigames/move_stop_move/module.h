#pragma once
// Move Stop Move's module (its six scenes and their builder).

#include "shell/kit/minigame_module.h"

namespace game {

const MiniGameModule& MiniGameModule_move_stop_move();

}  // namespace game
