#pragma once
// Red Light Green Light's module (its scenes, builder and home-screen figures).

#include "shell/kit/minigame_module.h"

namespace game {

const MiniGameModule& MiniGameModule_red_light_green_light();

}  // namespace game
