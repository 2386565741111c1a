// The team-up game as a mini-game module: the scene "Scene_TeamUp1".

#include "minigames/team_up/module.h"

#include "minigames/team_up/autopilot.h"
#include "minigames/team_up/team_up_game.h"
#include "minigames/team_up/team_up_scene.h"
#include "minigames/team_up/team_up_settings.h"
#include "platform/core/game_object.h"
#include "shell/kit/scene_settings.h"

namespace game {
namespace {

void BuildScene(engine::World& world, const MiniGameBuild& build) {
    const TeamUpSettings s = LoadSceneSettings<TeamUpSettings>(build.sceneName);
    // A scene name that FormFromName cannot match falls back to Scene_TeamUp1, so building goes on
    // with a valid id.
    const FormUI id = FormFromName(build.sceneName).value_or(FormUI::Scene_TeamUp1);
    const TeamUpSceneParts parts = BuildTeamUpScene(world, s, id);
    // A scripted player is attached to the manager's object, so without a manager there is nowhere
    // to put it; a person gets no script.
    if (parts.manager == nullptr || build.pilot == Pilot::Person) return;
    if (build.pilot == Pilot::Autopilot) {
        parts.manager->gameObject().AddComponent<TeamUpAutopilot>();
    } else {
        parts.manager->gameObject().AddComponent<TeamUpCarelessPlayer>();
    }
}

}  // namespace

const MiniGameModule& MiniGameModule_team_up() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const MiniGameModule module{
        .folder = "team_up",
        .scenes = {"Scene_TeamUp1"},
        .build = BuildScene,
        .registerExtras = {},
    };
    return module;
}

}  // namespace game
