#pragma once
// The home scene's 3D stage: camera, light, platform, the player's figure, the AI contestants
// posing around it and the piggy-bank jar with its coins.

#include <functional>
#include <vector>

#include "platform/core/scene_registry.h"
#include "platform/core/world.h"
#include "shell/home/form_home.h"

namespace game {

inline constexpr const char* kCoinTemplate = "PiggyCoin";

// One coin: a dynamic rigid body with a flat box collider and a gold disc.
engine::GameObject& BuildPiggyCoin(engine::World& world);

// What the stage built, for the extensions that dress it (a mini-game's home figures and
// camera rig), without the shell knowing them.
struct HomeStageParts {
    Form_Home* form = nullptr;
    engine::GameObject* player = nullptr;          // the player's figure, with its Animator
    std::vector<engine::GameObject*> contestants;  // the AI figures, with their Animators
    engine::GameObject* camera = nullptr;          // the main camera
};
using HomeStageHook = std::function<void(engine::World&, const HomeStageParts&)>;
// Called in order at the end of BuildHomeStage; empty by default.
std::vector<HomeStageHook>& HomeStageHooks();

// Builds the stage and wires its parts into the form (myPlayerHome, listAIPlayer,
// piggyBankControl, camFollower).
void BuildHomeStage(engine::World& world, Form_Home& form, const engine::Template& coin);

}  // namespace game
