// The snowball arena as a mini-game module: "SutDat_Reskin" (the catalogue's) and
// "Gameplay_Sut_Dat" (the same game).

#include "minigames/snowball_arena/module.h"

#include "minigames/snowball_arena/autopilot.h"
#include "minigames/snowball_arena/sutdat_controller.h"
#include "minigames/snowball_arena/sutdat_scene.h"
#include "minigames/snowball_arena/sutdat_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "shell/kit/scene_settings.h"

namespace game {
namespace {

void BuildScene(engine::World& world, const MiniGameBuild& build) {
    const SutDatSettings s = LoadSceneSettings<SutDatSettings>(build.sceneName);
    const FormUI id = FormFromName(build.sceneName).value_or(FormUI::SutDat_Reskin);
    SutDatSceneParts parts = BuildSnowballArenaScene(world, s, id);
    if (parts.controller == nullptr || build.pilot == Pilot::Person) return;
    engine::GameObject& pilotObject = world.CreateObject("Pilot");
    if (build.pilot == Pilot::Autopilot) {
        SutDatAutopilot& pilot = pilotObject.AddComponent<SutDatAutopilot>();
        pilot.shadowFullScale = s.shadowFullScale;
        pilot.clearance = s.autopilotClearance;
        pilot.replanSeconds = s.autopilotReplanSeconds;
        pilot.runSpeed = s.playerSpeed;
        // The player's bounds, less a little so a brick counts only if it can be stood on.
        pilot.reach = {s.minX - 0.1f, s.minZ - 0.6f, s.maxX + 1.1f, s.maxZ + 0.6f};
    } else {
        pilotObject.AddComponent<SutDatCarelessPlayer>();
    }
}

}  // namespace

const MiniGameModule& MiniGameModule_snowball_arena() {
    static const MiniGameModule module{
        .folder = "snowball_arena",
        .scenes = {"SutDat_Reskin", "Gameplay_Sut_Dat"},
        .build = BuildScene,
        .registerExtras = {},
    };
    return module;
}

}  // namespace game
