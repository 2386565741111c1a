// e2e_screenshot: renders the shell's loop through the test mini-game offscreen, to look at the
// test form, the shell's popups over it and the frame-rate overlay.
//   e2e_screenshot OUT.png SECONDS [PLAN]
// PLAN is a row of W (win), L (lose) and D (die), played by the test mini-game in turn; the
// autoplay player answers the popups until the picture is taken.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "ads/remote_defaults.h"
#include "app/autoplay.h"
#include "common/ui_helpers.h"
#include "platform/anim/tween_manager.h"
#include "platform/app/run_options.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/popups/register_popups.h"
#include "shell/shell_scenes.h"
#include "tests/e2e/test_minigame.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: e2e_screenshot OUT.png SECONDS [PLAN of W/L/D]\n";
        return 2;
    }
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("sd-shot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    auto store = engine::PreferenceStore::Open(dataDir);
    if (!store) return 1;
    for (const char c : std::string(argc > 3 ? argv[3] : "")) {
        game::TestMiniGame::plan.push_back(c == 'W'   ? game::TestOutcome::Win
                                           : c == 'L' ? game::TestOutcome::Lose
                                                      : game::TestOutcome::Die);
    }

    engine::Engine engine;
    engine::Preferences::Install(engine, std::move(*store));
    engine::InputSystem::Install(engine);
    engine::ScriptedInput::Install(engine);
    engine::AudioSystem::Install(engine, {engine::AudioBackend::Null, {}});
    auto services = engine::Services::Install(engine, dataDir, true);
    game::RegisterShippedRemoteValues(services.remoteConfig);
    engine::TweenManager::Install(engine);
    engine.Emplace<engine::Renderer>(engine);
    engine::UiSystem::Install(engine);
    game::RegisterTestMiniGame(engine, "RedLightGreenLight_reskin");
    game::RegisterTestMiniGame(engine, "Tachkeo_reskin");
    game::RegisterShellPopups(engine);
    game::RegisterShellScenes(engine);
    if (!engine.LoadSceneNow("Form_Loading")) return 1;
    game::ShowFPS::Create(engine.world());

    engine::RunOptions options;
    options.autoplay = true;
    options.levels = 100;
    options.screenshotPath = argv[1];
    options.screenshotAt = std::atof(argv[2]);
    options.dataDir = dataDir;
    app::InstallAutoplay(engine, options);
    const int code = engine::RunOffscreen(engine, options);
    std::filesystem::remove_all(dataDir);
    return code;
}
