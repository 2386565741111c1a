// The Craft runner as a mini-game module: "CraftRunner_ios" (the catalogue's) and "CraftRunner"
// (the same race).

#include "minigames/craft_runner/module.h"

#include "minigames/craft_runner/autopilot.h"
#include "minigames/craft_runner/craft_runner.h"
#include "minigames/craft_runner/craft_scene.h"
#include "minigames/craft_runner/craft_settings.h"
#include "platform/core/game_object.h"
#include "shell/kit/scene_settings.h"

namespace game {
namespace {

// Both scene names come through here. The name picks the settings and the form id, with
// CraftRunner_ios as the id when the name matches no form.
void BuildScene(engine::World& world, const MiniGameBuild& build) {
    const CraftSettings s = LoadSceneSettings<CraftSettings>(build.sceneName);
    const FormUI id = FormFromName(build.sceneName).value_or(FormUI::CraftRunner_ios);
    CraftSceneParts parts = BuildCraftRunnerScene(world, s, id);
    if (parts.manager == nullptr || build.pilot == Pilot::Person) return;
    if (build.pilot == Pilot::Autopilot) {
        // The pilot sits on the manager's object and so goes away with it. The margins are copied,
        // as the settings die with this call.
        CraftAutopilot& pilot = parts.manager->gameObject().AddComponent<CraftAutopilot>();
        pilot.margin = s.autopilotMargin;
        pilot.slack = s.autopilotSlack;
    } else {
        parts.manager->gameObject().AddComponent<CraftCarelessPlayer>();
    }
}

}  // namespace

const MiniGameModule& MiniGameModule_craft_runner() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const MiniGameModule module{
        .folder = "craft_runner",
        .scenes = {"CraftRunner_ios", "CraftRunner"},
        .build = BuildScene,
        .registerExtras = {},
    };
    return module;
}

}  // namespace game
