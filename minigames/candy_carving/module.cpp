// Candy carving as a mini-game module: the scene "Tachkeo_reskin".

#include "minigames/candy_carving/module.h"

#include "minigames/candy_carving/autopilot.h"
#include "minigames/candy_carving/candy_scene.h"
#include "minigames/candy_carving/candy_settings.h"
#include "minigames/candy_carving/tach_keo.h"
#include "platform/core/game_object.h"
#include "shell/kit/scene_settings.h"

namespace game {
namespace {

// The settings are looked up by the scene's name, while a name with no form of its own falls back
// to Tachkeo_reskin. A person needs nothing more than the built scene. A simulated player is added
// to the controller's own object, so without a controller there is nowhere to put one.
void BuildScene(engine::World& world, const MiniGameBuild& build) {
    const CandySettings s = LoadSceneSettings<CandySettings>(build.sceneName);
    const FormUI id = FormFromName(build.sceneName).value_or(FormUI::Tachkeo_reskin);
    CandySceneParts parts = BuildCandyCarvingScene(world, s, id);
    if (parts.controller == nullptr || build.pilot == Pilot::Person) return;
    engine::GameObject& host = parts.controller->gameObject();
    if (build.pilot == Pilot::Autopilot) {
        CandyAutopilot& pilot = host.AddComponent<CandyAutopilot>();
        pilot.tapGap = s.autopilotTapGap;
        pilot.jitter = s.autopilotJitter;
        pilot.reaction = s.autopilotReaction;
        pilot.aimError = s.autopilotAimError;
    } else {
        // Reached by any pilot that is neither Person nor Autopilot.
        CandyCarelessPlayer& careless = host.AddComponent<CandyCarelessPlayer>();
        careless.tapGap = s.carelessTapGap;
        careless.reach = s.carelessReach;
    }
}

}  // namespace

// The module is built on the first call and lives until the program ends, so callers may keep the
// reference.
const MiniGameModule& MiniGameModule_candy_carving() {
    static const MiniGameModule module{
        .folder = "candy_carving",
        .scenes = {"Tachkeo_reskin"},
        .build = BuildScene,
        .registerExtras = {},
    };
    return module;
}

}  // namespace game
