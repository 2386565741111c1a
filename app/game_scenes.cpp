/*
 * Gives the engine the templates main needs before LoadSceneNow can look up the start scene by
 * name: each group of screens is put in by its own registration call.
 */
#include "app/game_scenes.h"

#include "app/sandbox_scene.h"
#include "minigames/minigame_table.h"
#include "shell/home/register_home.h"
#include "shell/levels/register_levels.h"
#include "shell/popups/register_popups.h"
#include "shell/settings/register_settings.h"
#include "shell/shell_scenes.h"
#include "shell/skins/register_skins.h"
#include "shell/test_ads.h"

namespace app {

void RegisterGameScenes(engine::Engine& engine, game::Pilot pilot) {
    RegisterSandboxScene(engine);
    game::RegisterShellPopups(engine);
    game::RegisterLevelsAndTransition(engine);
    game::RegisterSettingsPopups(engine);
    game::RegisterSkinsPopup(engine);
    game::RegisterHomeScene(engine);
    // The pilot goes to the mini-games alone; the other registrations take only the engine.
    game::RegisterMiniGames(engine, game::AllMiniGames(), pilot);
    game::RegisterShellScenes(engine);
    game::RegisterTestAdsScene(engine);
}

}  // namespace app
