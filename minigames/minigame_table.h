#pragma once
// Every mini-game the build has, one module each (listed in minigames/CMakeLists.txt).

#include <span>

#include "shell/kit/minigame_module.h"

namespace game {

std::span<const MiniGameModule> AllMiniGames();

}  // namespace game
