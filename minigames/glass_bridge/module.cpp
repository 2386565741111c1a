// The glass bridge as a mini-game module: "GlassGameAddAsset_reskin" (the catalogue's) and
// "GlassGameAddAsset" (the same game).

#include "minigames/glass_bridge/module.h"

#include "minigames/glass_bridge/autopilot.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_scene.h"
#include "minigames/glass_bridge/glass_settings.h"
#include "platform/core/game_object.h"
#include "shell/kit/scene_settings.h"

namespace game {
namespace {

// Turns a build request into a playable scene: settings come first because both the scene and the
// autopilot draw on them, and a simulated player is attached last, to the hub's object.
void BuildScene(engine::World& world, const MiniGameBuild& build) {
    const GlassSettings s = LoadSceneSettings<GlassSettings>(build.sceneName);
    // A scene name with no matching form falls back to the reskin form; the settings above are
    // still looked up under the name as given.
    const FormUI id = FormFromName(build.sceneName).value_or(FormUI::GlassGameAddAsset_reskin);
    GlassGame3::GlassSceneParts parts = GlassGame3::BuildGlassScene(world, s, id);
    // Without a hub there is no object to carry a pilot, and a person needs none.
    if (parts.hub == nullptr || build.pilot == Pilot::Person) return;
    engine::GameObject& host = parts.hub->gameObject();
    if (build.pilot == Pilot::Autopilot) {
        auto& pilot = host.AddComponent<GlassGame3::GlassAutopilot>();
        pilot.waitForBots = s.autopilotWaitForBots;
        pilot.timeMargin = s.autopilotTimeMargin;
    } else {
        // Every pilot value other than Person and Autopilot ends up here.
        host.AddComponent<GlassGame3::GlassCarelessPlayer>();
    }
}

}  // namespace

const MiniGameModule& MiniGameModule_glass_bridge() {
    // Built on the first call and kept for the program's lifetime, so the returned reference stays
    // valid.
    static const MiniGameModule module{
        .folder = "glass_bridge",
        .scenes = {"GlassGameAddAsset_reskin", "GlassGameAddAsset"},
        .build = BuildScene,
        .registerExtras = {},
    };
    return module;
}

}  // namespace game
