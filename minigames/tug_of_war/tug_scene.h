#pragma once
// The builder of the tug-of-war scene: the two platforms and the pit, the rope assembly with
// both teams, the stagings of the end and the guillotine, the camera, the lights and the
// head-up form with its panels and the gauge.

#include "minigames/tug_of_war/tug_settings.h"
#include "shell/core/game_enums.h"

namespace engine {
class World;
}

namespace game {

class G8_GameManager;
class G8_InputController;
class G8_MatchManager;
class TugGamePlayForm;

struct TugSceneParts {
    G8_GameManager* gameManager = nullptr;
    G8_MatchManager* match = nullptr;
    G8_InputController* input = nullptr;
    TugGamePlayForm* form = nullptr;
};

// The whole scene, navigator included.
TugSceneParts BuildTugOfWarScene(engine::World& world, const TugSettings& settings,
                                 FormUI id = FormUI::TugOfWar_Reskin);

// The layer of the platforms' tops that the ground checks look for.
int TugGroundLayer();

}  // namespace game
