// Red Light Green Light as a mini-game module: "RedLightGreenLight_reskin" (the catalogue's) and
// "RedLightGreenLight" (the same game), with its figures and camera rig on the home screen.

#include "minigames/red_light_green_light/module.h"

#include "minigames/red_light_green_light/autopilot.h"
#include "minigames/red_light_green_light/home_parts.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_scene.h"
#include "minigames/red_light_green_light/rlgl_settings.h"
#include "platform/core/game_object.h"
#include "shell/kit/minigame_module.h"
#include "shell/kit/scene_settings.h"

namespace game {
namespace {

// Fills the world with the scene's parts, then decides who plays it. Settings are loaded under the
// scene name, and a name that FormFromName does not know is built as RedLightGreenLight_reskin.
// Without a match, or with a person at the controls, no pilot component is added.
void BuildScene(engine::World& world, const MiniGameBuild& build) {
    const RlglSettings s = LoadSceneSettings<RlglSettings>(build.sceneName);
    const FormUI id = FormFromName(build.sceneName).value_or(FormUI::RedLightGreenLight_reskin);
    RlglSceneParts parts = BuildRedLightGreenLightScene(world, s, id);
    if (parts.match == nullptr || build.pilot == Pilot::Person) return;
    if (build.pilot == Pilot::Autopilot) {
        RlglAutopilot& pilot = parts.match->gameObject().AddComponent<RlglAutopilot>();
        pilot.safety = s.autopilotSafety;
    } else {
        // Any pilot value other than Person and Autopilot ends up here.
        parts.match->gameObject().AddComponent<RlglCarelessPlayer>();
    }
}

}  // namespace

// The module is a function-local static built on the first call, so callers share one object and
// the reference stays valid between calls.
const MiniGameModule& MiniGameModule_red_light_green_light() {
    static const MiniGameModule module{
        .folder = "red_light_green_light",
        .scenes = {"RedLightGreenLight_reskin", "RedLightGreenLight"},
        .build = BuildScene,
        .registerExtras = RegisterRedLightHomeParts,
    };
    return module;
}

}  // namespace game
