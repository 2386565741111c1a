// Move Stop Move as a mini-game module: "MoveStopMove_ios" (the catalogue's), its later-season
// arena "MoveStopMove_dark_ios", the final "MoveStopMove_End_ios", and the same three under
// their older names.

#include "minigames/move_stop_move/module.h"

#include "minigames/move_stop_move/autopilot.h"
#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_scene.h"
#include "minigames/move_stop_move/msm_settings.h"
#include "platform/core/game_object.h"

namespace game {
namespace {

// The scene's name picks both the settings and the form; a name with no form of its own falls back
// to FormUI::MoveStopMove_ios. A scripted player goes on the manager's own object, so with no
// manager, or with a person playing, there is nothing more to add.
void BuildScene(engine::World& world, const MiniGameBuild& build) {
    const MsmSettings s = LoadMsmSettings(build.sceneName);
    const FormUI id = FormFromName(build.sceneName).value_or(FormUI::MoveStopMove_ios);
    MsmSceneParts parts = BuildMoveStopMoveScene(world, s, id);
    if (parts.manager == nullptr || build.pilot == Pilot::Person) return;
    if (build.pilot == Pilot::Autopilot) {
        MsmAutopilot& pilot = parts.manager->gameObject().AddComponent<MsmAutopilot>();
        pilot.view.arenaHalfSize = s.arenaHalfSize;
        // The obstacle lists are copied into the view, so the pilot keeps them after the local
        // settings are gone.
        pilot.view.obstacleCentres = s.obstacleCentres;
        pilot.view.obstacleSizes = s.obstacleSizes;
        pilot.view.keepAway = s.autopilotKeepAway;
        pilot.view.hunt = s.isFinalGame;
        // The bots use the same test: mode 0 throws, other modes swing.
        pilot.view.melee = s.modeId != 0;
    } else {
        parts.manager->gameObject().AddComponent<MsmCarelessPlayer>();
    }
}

}  // namespace

const MiniGameModule& MiniGameModule_move_stop_move() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const MiniGameModule module{
        .folder = "move_stop_move",
        .scenes = {"MoveStopMove_ios", "MoveStopMove_dark_ios", "MoveStopMove_End_ios",
                   "MoveStopMove", "MoveStopMove_dark", "MoveStopMove_End"},
        .build = BuildScene,
        .registerExtras = {},
    };
    return module;
}

}  // namespace game
