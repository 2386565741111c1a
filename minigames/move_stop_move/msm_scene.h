#pragma once
// Builds a Move Stop Move scene: the arena with its walls, obstacles and points, the baked
// navigation mesh, the player with its camera, the enemy factory, the weapon stand, the sound
// player and the in-game form with the weapon panel and the "ready" overlay.

#include "minigames/move_stop_move/msm_settings.h"
#include "shell/core/game_enums.h"

namespace engine {
class World;
}

namespace game {

class Move_GameManager;
class Move_PlayerController;
class MsmGamePlayForm;

struct MsmSceneParts {
    Move_GameManager* manager = nullptr;
    Move_PlayerController* player = nullptr;
    MsmGamePlayForm* form = nullptr;
};

MsmSceneParts BuildMoveStopMoveScene(engine::World& world, const MsmSettings& settings, FormUI id);

}  // namespace game
