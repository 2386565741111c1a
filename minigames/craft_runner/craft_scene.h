#pragma once
// Builders of the Craft runner scene: the tracks block by block (floor, saws, pillars, pads,
// checkpoints, finish, the bots on the start), the player's runner with the camera riding on
// it, the race manager, the sound player and the head-up form.

#include "minigames/craft_runner/craft_settings.h"
#include "shell/core/game_enums.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class Craft_GameManager;
class Craft_PlayerController;
class CraftGamePlayForm;

// Builds track `index` (its blocks, traps and bots) under `parent`; returns its length.
float BuildCraftTrack(engine::World& world, engine::Transform& parent, int index,
                      const CraftSettings& settings);

struct CraftSceneParts {
    Craft_GameManager* manager = nullptr;
    Craft_PlayerController* player = nullptr;
    CraftGamePlayForm* form = nullptr;
};

// The whole scene, navigator included.
CraftSceneParts BuildCraftRunnerScene(engine::World& world, const CraftSettings& settings,
                                      FormUI id = FormUI::CraftRunner_ios);

}  // namespace game
