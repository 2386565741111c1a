#include "app/screenshots.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "app/engine_setup.h"
#include "app/game_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/scripted_input.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/data_skin.h"
#include "shell/core/game_save.h"
#include "shell/demo_pictures.h"

namespace app {
namespace {

// Seconds of game loop a shot may take at the most.
constexpr double kLongest = 240.0;

// One step of a shot: wait for a button to be on screen, and press it if asked.
struct Step {
    std::string element;
    bool press = true;
};
Step Press(std::string element) {
    return {std::move(element), true};
}
Step WaitFor(std::string element) {
    return {std::move(element), false};
}

struct Shot {
    std::string file;
    // The stored record to start from; none for a fresh install.
    std::optional<game::GameSave> record;
    game::Pilot pilot = game::Pilot::Person;
    std::vector<Step> steps;
    double settle = 1.0;  // seconds of game loop after the last step, then the picture
    std::string startScene = "Form_Loading";
    // The stand-in services' settings; by default no ad fills.
    std::string services = R"({"ads": {"fillRate": 0}})";
};

game::GameSave Returning(const std::function<void(game::GameSave&)>& change = {}) {
    game::GameSave save;
    save.isNew = false;
    save.gold = 1250;
    save.piggyBank = 120;
    save.starRate = 0;  // asked once already: no rating popup over the pictures
    if (change) change(save);
    return save;
}

std::vector<Shot> Shots() {
    const int lastHair = static_cast<int>(game::DefaultHairCatalogue().size()) - 1;
    const Step home = WaitFor("Btn_Play");
    const std::string lockedHair = "Card_" + game::DefaultHairCatalogue()[4].keyID;
    return {
        {.file = "loading_choice.png", .steps = {WaitFor("BtnSelect")}},
        {.file = "home.png", .record = Returning(), .steps = {home}},
        // A few days in: four contestants, and the balance's coins fallen into the jar (0.12 s
        // apart) and settled.
        {.file = "home_jar.png",
         .record = Returning([](game::GameSave& s) { s.level = 3; }),
         .steps = {home},
         .settle = 4.5},
        {.file = "skins.png", .record = Returning(), .steps = {home, Press("Btn_Skin")}},
        {.file = "skins_outfit.png",
         .record = Returning(),
         .steps = {home, Press("Btn_Skin"), Press("BtnTabBody")}},
        {.file = "skins_out_of_reach.png",
         .record = Returning([](game::GameSave& s) { s.gold = 20; }),
         .steps = {home, Press("Btn_Skin"), Press(lockedHair), Press("BtnBuy")},
         .settle = 0.15},
        // A banner that loads and shows along the bottom; the app-open ad closes by itself.
        {.file = "banner.png",
         .record = Returning(),
         .steps = {home},
         .settle = 3.0,
         .services = R"({"ads": {"fillRate": 1, "autoCloseWindowed": true, "showSeconds": 0.3,
                                "loadSeconds": 0.2}})"},
        {.file = "settings.png", .record = Returning(), .steps = {home, Press("Btn_Settings")}},
        {.file = "level_map.png",
         .record = Returning([](game::GameSave& s) { s.level = 2; }),
         .steps = {home, Press("Btn_Levels")}},
        {.file = "offer.png",
         .record = Returning([lastHair](game::GameSave& s) {
             s.victoryAllCount = 1;
             s.idOffer = lastHair;
             s.isShowOffer = true;
         }),
         .steps = {WaitFor("BtnVideoAds")}},
        {.file = "race_start.png",
         .record = Returning(),
         .steps = {Press("Btn_Play")},
         .settle = 1.5},
        {.file = "race_green.png",
         .record = Returning(),
         .pilot = game::Pilot::Autopilot,
         .steps = {Press("Btn_Play")},
         .settle = 9.0},
        {.file = "race_win.png",
         .record = Returning(),
         .pilot = game::Pilot::Autopilot,
         .steps = {Press("Btn_Play"), WaitFor("BtnContinue")}},
        // The win's juice caught in the air: coins on their way to the counter, confetti.
        {.file = "race_win_juice.png",
         .record = Returning(),
         .pilot = game::Pilot::Autopilot,
         .steps = {Press("Btn_Play"), WaitFor("BtnMultiReward")},
         .settle = 1.0},
        {.file = "rate.png",
         .record = Returning([](game::GameSave& s) { s.starRate = -1; }),
         .pilot = game::Pilot::Autopilot,
         .steps = {Press("Btn_Play"), WaitFor("BtnClose")}},
        {.file = "race_revive.png",
         .record = Returning(),
         .pilot = game::Pilot::Careless,
         .steps = {Press("Btn_Play"), WaitFor("BtnLoseIt")},
         .settle = 0.3},
        {.file = "race_loss.png",
         .record = Returning(),
         .pilot = game::Pilot::Careless,
         .steps = {Press("Btn_Play"), Press("BtnLoseIt"), WaitFor("BtnRetry")}},
        {.file = "candy_carving.png", .record = Returning([](game::GameSave& s) { s.level = 1; }),
         .pilot = game::Pilot::Autopilot, .steps = {Press("Btn_Play")}, .settle = 6.0},
        {.file = "snowball_arena.png", .record = Returning([](game::GameSave& s) { s.level = 5; }),
         .pilot = game::Pilot::Autopilot, .steps = {Press("Btn_Play")}, .settle = 8.0},
        {.file = "tug_of_war.png", .record = Returning([](game::GameSave& s) { s.level = 2; }),
         .pilot = game::Pilot::Autopilot, .steps = {Press("Btn_Play")}, .settle = 9.0},
        {.file = "move_stop_move.png", .record = Returning([](game::GameSave& s) { s.level = 3; }),
         .pilot = game::Pilot::Autopilot, .steps = {Press("Btn_Play")}, .settle = 12.0},
        {.file = "craft_runner.png", .record = Returning([](game::GameSave& s) { s.level = 4; }),
         .pilot = game::Pilot::Autopilot, .steps = {Press("Btn_Play")}, .settle = 5.0},
        {.file = "glass_bridge.png", .record = Returning([](game::GameSave& s) { s.level = 6; }),
         .pilot = game::Pilot::Autopilot, .steps = {Press("Btn_Play")}, .settle = 12.0},
        {.file = "team_up.png", .record = Returning([](game::GameSave& s) { s.level = 8; }),
         .pilot = game::Pilot::Autopilot, .steps = {Press("Btn_Play")}, .settle = 12.0},
        {.file = "season_end.png",
         .record = Returning([](game::GameSave& s) {
             s.level = 8;  // the season's last level
             s.listWinMinigame = {3, 3, 3, 3, 3, 3, 3, 3, 0};
         }),
         .pilot = game::Pilot::Autopilot,
         .steps = {Press("Btn_Play"), Press("BtnContinue"), WaitFor("BtnNext")},
         .settle = 2.0},
        {.file = "season_end_early.png",
         .record = Returning([](game::GameSave& s) {
             s.level = 8;
             s.listWinMinigame = {3, 3, 3, 3, 3, 3, 3, 3, 0};
         }),
         .pilot = game::Pilot::Autopilot,
         .steps = {Press("Btn_Play"), Press("BtnContinue"), WaitFor("BtnMultiReward")},
         .settle = 1.5},
        {.file = "transition.png",
         .record = Returning(),
         .settle = 3.0,
         .startScene = "Form_Loading2"},
    };
}

// The mini-games' own pictures first, made as the game makes them at its first start (a run
// in each scene), then the screens, which read them (the level map's cards).
std::vector<Shot> AllShots() {
    std::vector<Shot> shots;
    {
        engine::Engine registry;
        RegisterGameScenes(registry, game::Pilot::Person);
        for (const game::MiniGame pictured : game::DemoPictureMaker::Pictured()) {
            const std::string scene(game::NameOf(pictured));
            if (!registry.scenes().Contains(scene)) continue;
            shots.push_back({.file = "demo/" + scene + ".png",
                             .record = game::DemoPictureMaker::PictureRecord(pictured),
                             .pilot = game::Pilot::Autopilot,
                             .steps = {Press("Btn_Play")},
                             .settle = game::DemoPictureMaker::kShotAt});
        }
    }
    for (Shot& shot : Shots())
        shots.push_back(std::move(shot));
    return shots;
}

bool WriteRecord(const std::filesystem::path& dataDir, const game::GameSave& record) {
    auto store = engine::PreferenceStore::Open(dataDir);
    if (!store) return false;
    store->SetString(game::DataManager::kSaveKey, game::ToJson(record));
    return store->Flush();
}

bool Take(const Shot& shot, const std::filesystem::path& folder, const engine::RunOptions& base,
          const std::filesystem::path& dataDir) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    if (shot.record && !WriteRecord(dataDir, *shot.record)) return false;
    // No ad fills: the ad overlays run on real time, which would make the pictures depend on the
    // machine's speed.
    std::filesystem::create_directories(dataDir, ignored);
    std::ofstream(dataDir / "services.json") << shot.services;
    auto store = engine::PreferenceStore::Open(dataDir);
    if (!store) return false;

    engine::RunOptions options = base;
    options.headless = false;
    options.autoplay = false;
    options.dataDir = dataDir;
    options.screenshotPath = (folder / shot.file).string();
    options.screenshotAt = kLongest;  // the steps end the run sooner
    options.frames.reset();
    options.seconds.reset();

    engine::Engine engine;
    engine::Random::InitState(options.seed);
    engine::Preferences::Install(engine, std::move(*store));
    InstallSubsystems(engine, options);
    RegisterGameScenes(engine, shot.pilot);
    // Each step waits for its button to be on screen, as a person would, then presses it; the
    // picture is taken `settle` seconds after the last step.
    engine::ScriptedInput& input = engine::ScriptedInput::Install(engine);
    std::size_t next = 0;
    double doneAt = shot.steps.empty() ? 0.0 : -1.0;
    engine.AddHook(engine::FramePhase::EndOfFrame, [&] {
        // Loop time, not game time: a popup that stops the game (the revive countdown) must not
        // stop the settle with it.
        const double now = engine.clock().unscaledTime();
        if (doneAt >= 0.0) {
            if (now >= doneAt + shot.settle) engine.RequestQuit();
            return;
        }
        const Step& step = shot.steps[next];
        engine::UiSystem* ui = engine.Get<engine::UiSystem>();
        if (ui == nullptr || !ui->LocateElement(step.element)) return;
        if (step.press) input.ClickElement(step.element);
        if (++next == shot.steps.size()) doneAt = now;
    });
    if (!engine.LoadSceneNow(shot.startScene)) return false;
    const int result = engine::RunOffscreen(engine, options);
    if (doneAt < 0.0) {
        engine::Log::Error("screenshots: {} never showed {}", shot.file, shot.steps[next].element);
        return false;
    }
    return result == 0;
}

}  // namespace

std::size_t ScreenshotCount() {
    return AllShots().size();
}

std::vector<std::string> WriteScreenshotsOfAll(const std::filesystem::path& folder,
                                               const engine::RunOptions& base) {
    std::vector<std::string> written;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("screenshots: cannot make {}: {}", folder.string(), error.message());
        return written;
    }
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("survival-days-shots-" + std::to_string(::getpid()));
    const std::filesystem::path demo = folder / "demo";
    std::filesystem::create_directories(demo, error);
    game::DemoPictureMaker::makeMissing = false;
    game::DemoPictureMaker::folderOverride = demo;
    const std::vector<Shot> shots = AllShots();
    // SD_SHOTS (a part of a file name) limits a run to the matching shots, for quick looks.
    const char* only = std::getenv("SD_SHOTS");
    for (const Shot& shot : shots) {
        const bool picture = shot.file.starts_with("demo/");
        if (only != nullptr && !picture && shot.file.find(only) == std::string::npos) continue;
        if (Take(shot, folder, base, scratch)) {
            written.push_back(shot.file);
        } else {
            engine::Log::Error("screenshots: {} could not be made", shot.file);
        }
    }
    std::filesystem::remove_all(scratch, error);
    return written;
}

}  // namespace app
