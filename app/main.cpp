// survival-days: parses the command line, opens the data folder, registers the scenes and runs
// the chosen driver.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/engine_setup.h"
#include "app/exit_codes.h"
#include "app/game_scenes.h"
#include "app/monkey.h"
#include "app/quit_signal.h"
#include "app/replay.h"
#include "app/save_notice.h"
#include "app/screenshots.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/wall_clock.h"
#include "platform/storage/folder_lock.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/debug_tools.h"
#include "shell/core/game_enums.h"
#include "shell/demo_pictures.h"

namespace {

// The run's exit code once the driver returned: a failed autoplay or a last save that did not
// reach the disk is a failure, whatever the driver says.
int FinalExitCode(engine::Engine& engine, int driverCode) {
    int code = driverCode;
    if (const app::Autoplay* autoplay = engine.Get<app::Autoplay>();
        autoplay != nullptr && autoplay->failed() && code == app::kExitOk) {
        code = app::kExitFailed;
    }
    if (const app::Monkey* monkey = engine.Get<app::Monkey>();
        monkey != nullptr && monkey->failed() && code == app::kExitOk) {
        code = app::kExitFailed;
    }
    // One more try: the notice may have been retrying when the run ended.
    engine::PlayerPrefs::Save();
    if (engine::PlayerPrefs::LastSaveFailed()) {
        std::cerr << "survival-days: the last save failed; the progress of this run is not on "
                     "disk (see the log for why)\n";
        if (code == app::kExitOk) code = app::kExitSaveFailed;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    engine::RunOptions options = parsed.options;
    if (!parsed.screenshotsOfAll.empty()) {
        const std::vector<std::string> written =
            app::WriteScreenshotsOfAll(parsed.screenshotsOfAll, options);
        for (const std::string& file : written)
            std::cout << "wrote "
                      << (std::filesystem::path(parsed.screenshotsOfAll) / file).string() << "\n";
        return written.size() == app::ScreenshotCount() ? app::kExitOk : app::kExitFailed;
    }

    // A replay runs from its own starting save in a scratch folder, with its seed and choices.
    std::optional<app::Replay> replay;
    app::ScratchFolder replayFolder;
    if (!parsed.replayFile.empty()) {
        std::string why;
        replay = app::LoadReplay(parsed.replayFile, &why);
        if (!replay) {
            std::cerr << "survival-days: cannot replay " << why << "\n";
            return app::kExitBadArguments;
        }
        if (replay->header.version != app::Version()) {
            std::cerr << "survival-days: " << parsed.replayFile << " was recorded by version "
                      << replay->header.version << "; this is version " << app::Version()
                      << ", which may play it differently. Replay it with that version.\n";
            return app::kExitBadArguments;
        }
        if (!replayFolder.Make(replay->header.files, &why,
                               parsed.dataDirGiven ? options.dataDir : std::filesystem::path())) {
            std::cerr << "survival-days: cannot replay: " << why << "\n";
            return app::kExitFailed;
        }
        options.dataDir = replayFolder.path();
        options.seed = replay->header.seed;
        options.scene = replay->header.scene;
        options.levels = replay->header.levels;
        options.autoplay = false;  // the recording holds every press the autoplay made
        engine::WallClock::Override([clock = replay->header.clock] { return clock; });
    }

    if (options.autoplay && !options.scene.empty()) {
        const std::optional<game::MiniGame> chosen = game::MiniGameFromName(options.scene);
        if (!chosen || *chosen == game::MiniGame::None) {
            std::cerr << "survival-days: --autoplay --scene needs a mini-game; '" << options.scene
                      << "' is not one\n";
            return app::kExitBadArguments;
        }
    }

    // One game per data folder, held until the process ends.
    std::string error;
    engine::FolderLock::Failure lockFailure{};
    std::optional<engine::FolderLock> lock =
        engine::FolderLock::Acquire(options.dataDir, lockFailure, error);
    if (!lock) {
        std::cerr << "survival-days: " << error << "\n";
        if (lockFailure == engine::FolderLock::Failure::InUse) {
            std::cerr << "Close the other game first, or choose another folder with "
                         "--data-dir DIR.\n";
            return app::kExitFolderInUse;
        }
        return app::kExitFailed;
    }

    std::optional<engine::PreferenceStore> store =
        engine::PreferenceStore::Open(options.dataDir, &error);
    if (!store) {
        std::cerr << "survival-days: cannot use the data folder: " << error << "\n"
                  << "Choose another one with --data-dir DIR.\n";
        return app::kExitFailed;
    }

    // The run's recording: into a file with --record, and kept in memory while the debug tools
    // are on, for "Save last game replay" (a replay's too: it is a run like any other). It
    // starts from the data folder as it is now; the calendar reads the header's time until the
    // recorder reads and keeps it itself.
    const bool journal = game::debug_tools::Enabled();
    const bool recording = !parsed.recordFile.empty() || journal;
    // A replay of an autoplay is still one (its presses come from the recording).
    const bool autoplayed = options.autoplay || (replay && replay->header.autoplay);
    app::ReplayHeader header;
    if (recording) {
        header.version = app::Version();
        header.seed = options.seed;
        header.autoplay = autoplayed;
        header.careless = replay ? replay->header.careless : parsed.careless;
        header.scene = options.scene;
        header.levels = options.levels;
        header.clock = engine::WallClock::Now();
        header.files = app::ReadStartFiles(options.dataDir);
        engine::WallClock::Override([clock = header.clock] { return clock; });
    }

    engine::Engine engine;
    engine::Random::InitState(options.seed);
    engine::Preferences::Install(engine, std::move(*store));
    app::InstallSubsystems(engine, options);
    game::Pilot pilot = game::Pilot::Person;
    // --pilot alone: the mini-games play themselves while a person drives the screens between.
    if (autoplayed || (parsed.pilotGiven && !replay)) {
        const bool careless = replay ? replay->header.careless : parsed.careless;
        pilot = careless ? game::Pilot::Careless : game::Pilot::Autopilot;
    }
    // A replay of an autoplay runs its pilots again, muted: the recording holds their presses.
    if (replay && autoplayed) app::MutePilots(engine);
    app::RegisterGameScenes(engine, pilot);
    // A windowed game makes the mini-games' pictures it is missing by running itself again (a
    // page in a browser cannot start a program: the web build goes without them).
#if defined(__EMSCRIPTEN__)
    game::DemoPictureMaker::makeMissing = false;
#else
    game::DemoPictureMaker::makeMissing = !options.headless && options.screenshotPath.empty();
#endif
    app::InstallAutoplay(engine, options);
    app::Replayer* replayer = nullptr;
    if (replay) {
        // Ads close as they did in the recorded run, with or without a window.
        if (replay->header.adsClose) app::SetAdsClose(engine, *replay->header.adsClose);
        const app::AutoplayRole role =
            replay->header.autoplay ? app::AutoplayRole::Mirror : app::AutoplayRole::Observe;
        app::InstallLevelReporter(engine, options, role);
        replayer = &engine.Emplace<app::Replayer>(engine, std::move(*replay));
        options.frameStepOf = [replayer](std::int64_t frame) { return replayer->StepOf(frame); };
    }
    app::Recorder* recorder = nullptr;
    if (recording) {
        header.adsClose = app::AdsCloseThemselves(engine);
        std::string why;
        app::Recorder::Sinks sinks{.file = parsed.recordFile, .journal = journal};
        // A replay's recording keeps what the replayed calendar read.
        if (replayer != nullptr) sinks.calendar = [replayer] { return replayer->Calendar(); };
        recorder = app::Recorder::Start(engine, header, sinks, &why);
        if (recorder == nullptr) {
            std::cerr << "survival-days: " << why << "\n";
            return app::kExitFailed;
        }
        // A person's run reports its levels too, so its replay can be compared line by line.
        if (!parsed.recordFile.empty() && !options.autoplay)
            app::InstallLevelReporter(engine, options, app::AutoplayRole::Observe);
        if (journal) {
            app::InstallLevelWatcher(engine).onLevel = [recorder](const app::Autoplay::Level& l) {
                recorder->LevelEnded(l.miniGame);
            };
            // A replay's scratch folder goes at its end: a file saved there would be lost.
            const bool scratch = replayer != nullptr && !parsed.dataDirGiven;
            game::debug_tools::SetReplaySaver([recorder, scratch, dataDir = options.dataDir] {
                if (scratch) {
                    return game::debug_tools::Outcome{
                        false,
                        "Could not save: this replay's folder goes when it ends; replay "
                        "with --data-dir DIR to keep it"};
                }
                const app::SavedReplay saved = recorder->SaveLastLevel(dataDir);
                return game::debug_tools::Outcome{saved.ok, saved.message};
            });
        }
    }
    app::InstallMonkey(engine, parsed.monkey, options);
    app::QuitOnSignal(engine);
    app::InstallSaveFailureNotice(engine);

    // An autoplay of one mini-game still starts the shell, then goes straight into it.
    // So does the replay of one: it starts where the recorded run started.
    const std::string startScene =
        options.scene.empty() || autoplayed ? std::string(game::kSceneLoading) : options.scene;
    if (!engine.LoadSceneNow(startScene)) {
        std::cerr << "survival-days: unknown scene '" << startScene << "'. Scenes:";
        for (const std::string& name : engine.scenes().Names())
            std::cerr << " " << name;
        std::cerr << "\n";
        return app::kExitBadArguments;
    }

    int code = app::kExitOk;
    if (options.headless) {
        code = engine::RunHeadless(engine, options);
    } else if (!options.screenshotPath.empty()) {
        code = engine::RunOffscreen(engine, options);
    } else {
        code = engine::RunWindowed(engine, options);
    }
    game::debug_tools::SetReplaySaver({});
    return FinalExitCode(engine, code);
}
