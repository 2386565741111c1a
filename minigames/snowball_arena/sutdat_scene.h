#pragma once
// Builder of the snowball arena scene: the navigator and head-up form, the brick floor, the kill
// zone, the pools of snowballs, shadows and impact puffs, the player, the bots, the camera, the
// light, the music and the start popup.

#include "minigames/snowball_arena/sutdat_settings.h"
#include "shell/core/game_enums.h"

namespace engine {
class World;
}

namespace game {

class Sut_Dat_GameController;
class SutDatGamePlayForm;

struct SutDatSceneParts {
    Sut_Dat_GameController* controller = nullptr;
    SutDatGamePlayForm* form = nullptr;
};

SutDatSceneParts BuildSnowballArenaScene(engine::World& world, const SutDatSettings& settings,
                                         FormUI id);

}  // namespace game
