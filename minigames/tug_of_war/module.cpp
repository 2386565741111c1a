// The tug of war as a mini-game module: "TugOfWar_Reskin" (the catalogue's) and "TugOfWar"
// (the same game).

#include "minigames/tug_of_war/module.h"

#include "minigames/tug_of_war/autopilot.h"
#include "minigames/tug_of_war/tug_components.h"
#include "minigames/tug_of_war/tug_scene.h"
#include "minigames/tug_of_war/tug_settings.h"
#include "platform/core/game_object.h"
#include "shell/kit/scene_settings.h"

namespace game {
namespace {

// Builds the scene from the settings stored under its name, then puts the chosen pilot on the game
// manager's object. A person needs no extra component, and a scene without a game manager gets no
// pilot.
void BuildScene(engine::World& world, const MiniGameBuild& build) {
    const TugSettings s = LoadSceneSettings<TugSettings>(build.sceneName);
    // A scene name that matches no form falls back to the reskin's id.
    const FormUI id = FormFromName(build.sceneName).value_or(FormUI::TugOfWar_Reskin);
    const TugSceneParts parts = BuildTugOfWarScene(world, s, id);
    if (parts.gameManager == nullptr || build.pilot == Pilot::Person) return;
    engine::GameObject& host = parts.gameManager->gameObject();
    if (build.pilot == Pilot::Autopilot) {
        TugAutopilot& pilot = host.AddComponent<TugAutopilot>();
        pilot.minTapGap = s.autopilotMinTapGap;
        pilot.tapJitter = s.autopilotTapJitter;
        pilot.margin = s.autopilotMargin;
        pilot.lean = s.autopilotLean;
    } else {
        // Reached by every pilot other than Person and Autopilot.
        host.AddComponent<TugCarelessPlayer>().tapRate = s.carelessTapRate;
    }
}

}  // namespace

const MiniGameModule& MiniGameModule_tug_of_war() {
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    static const MiniGameModule module{
        .folder = "tug_of_war",
        .scenes = {"TugOfWar_Reskin", "TugOfWar"},
        .build = BuildScene,
        .registerExtras = {},
    };
    return module;
}

}  // namespace game
