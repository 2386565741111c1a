// survival-days: parses the command line, opens the data folder, registers the scenes and runs
// the chosen driver.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/engine_setup.h"
#include "app/game_scenes.h"
#include "app/screenshots.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/game_enums.h"

int main(int argc, char** argv) {
    app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    const engine::RunOptions& options = parsed.options;
    if (!parsed.screenshotsOfAll.empty()) {
        const std::vector<std::string> written =
            app::WriteScreenshotsOfAll(parsed.screenshotsOfAll, options);
        for (const std::string& file : written)
            std::cout << "wrote "
                      << (std::filesystem::path(parsed.screenshotsOfAll) / file).string() << "\n";
        return written.size() == app::ScreenshotCount() ? 0 : 1;
    }

    std::string error;
    std::optional<engine::PreferenceStore> store =
        engine::PreferenceStore::Open(options.dataDir, &error);
    if (!store) {
        std::cerr << "survival-days: cannot use the data folder: " << error << "\n"
                  << "Choose another one with --data-dir DIR.\n";
        return 1;
    }

    engine::Engine engine;
    engine::Random::InitState(options.seed);
    engine::Preferences::Install(engine, std::move(*store));
    app::InstallSubsystems(engine, options);
    app::RegisterGameScenes(engine,
                            options.autoplay ? game::Pilot::Autopilot : game::Pilot::Person);
    app::InstallAutoplay(engine, options);

    // An autoplay of one mini-game still starts the shell, then goes straight into it.
    const std::string startScene = options.scene.empty() || options.autoplay
                                       ? std::string(game::kSceneLoading)
                                       : options.scene;
    if (!engine.LoadSceneNow(startScene)) {
        std::cerr << "survival-days: unknown scene '" << startScene << "'. Scenes:";
        for (const std::string& name : engine.scenes().Names())
            std::cerr << " " << name;
        std::cerr << "\n";
        return 2;
    }

    if (options.headless) return engine::RunHeadless(engine, options);
    if (!options.screenshotPath.empty()) return engine::RunOffscreen(engine, options);
    return engine::RunWindowed(engine, options);
}
