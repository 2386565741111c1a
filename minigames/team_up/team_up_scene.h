#pragma once
// Builds the team-up scene: the arena and its navigation mesh, the managers, the circle
// template, the player and the 24 bots, the head-up form with its joystick and buttons, the
// camera, the light and the sounds.

#include "shell/core/game_enums.h"

namespace engine {
class World;
}

namespace game {

struct TeamUpSettings;
class TeamUp_GameManager;
class TeamUp_UIManager;
class TeamUpGamePlayForm;

struct TeamUpSceneParts {
    TeamUp_GameManager* manager = nullptr;
    TeamUp_UIManager* ui = nullptr;
    TeamUpGamePlayForm* form = nullptr;
};

TeamUpSceneParts BuildTeamUpScene(engine::World& world, const TeamUpSettings& settings, FormUI id);

}  // namespace game
