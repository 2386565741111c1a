#pragma once
// The home scene's 3D stage: camera, light, platform, the player's figure, the AI contestants
// posing around it and the piggy-bank jar with its coins.

#include "platform/core/scene_registry.h"
#include "platform/core/world.h"
#include "shell/home/form_home.h"

namespace game {

inline constexpr const char* kCoinTemplate = "PiggyCoin";

// One coin: a dynamic rigid body with a flat box collider and a gold disc.
engine::GameObject& BuildPiggyCoin(engine::World& world);

// Builds the stage and wires its parts into the form (myPlayerHome, listAIPlayer,
// piggyBankControl, camFollower).
void BuildHomeStage(engine::World& world, Form_Home& form, const engine::Template& coin);

}  // namespace game
