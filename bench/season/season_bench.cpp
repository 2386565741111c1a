// bench_season [SEASONS] [SEED]: plays SEASONS whole seasons (default 1) of the real game
// headless with the autopilot, from a fresh install in a scratch folder, and prints the levels,
// the wall time, the frames and the frames a second of wall time.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "app/engine_setup.h"
#include "app/game_scenes.h"
#include "platform/app/run_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/game_enums.h"
#include "shell/core/game_manager.h"

// Turns the season count into a level target, boots the engine on an empty temporary data folder
// and lets the headless loop run with the autoplay subsystem as the player. The engine lives in an
// inner block: the frame and win counts are copied out before it is destroyed, and the folder is
// removed after that.
int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, so "abc", "0" and "-3" all end up as one season.
    const int seasons = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sd-bench-season-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is only final after this call.
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path dataDir = pattern;

    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = seed;
    options.dataDir = dataDir;
    const int levels = seasons * static_cast<int>(game::GameManager::DefaultCatalogue().size());
    options.levels = levels;

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    int won = 0;
    {
        auto store = engine::PreferenceStore::Open(dataDir);
        if (!store) return 1;
        engine::Engine engine;
        // Seeded before the subsystems and scenes go in, so random draws made during their setup
        // follow the seed too.
        engine::Random::InitState(seed);
        engine::Preferences::Install(engine, std::move(*store));
        app::InstallSubsystems(engine, options);
        app::RegisterGameScenes(engine, game::Pilot::Autopilot);
        app::InstallAutoplay(engine, options);
        app::Autoplay* player = engine.Get<app::Autoplay>();
        player->print = [](const std::string& line) { std::printf("  %s\n", line.c_str()); };
        if (!engine.LoadSceneNow(game::kSceneLoading)) return 1;
        engine::RunHeadless(engine, options);
        // Read here because the engine and its autoplay object end with this block.
        frames = engine.clock().frameCount();
        won = player->won();
    }
    // Covers setup, scene loading and engine teardown as well as the frames played.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("season_levels %d\nseason_won %d\nseason_wall_seconds %.3f\n", levels, won, wall);
    std::printf("season_frames %llu\nseason_frames_per_second %.0f\n",
                static_cast<unsigned long long>(frames), static_cast<double>(frames) / wall);
    std::filesystem::remove_all(dataDir);
    return 0;
}
