#include "app/screenshots.h"

#include <unistd.h>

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

namespace app {
namespace {

struct Click {
    double at;  // seconds of game loop, at the earliest
    std::string element;
};

struct Shot {
    std::string file;
    double at = 8.0;
    // The stored record to start from; none for a fresh install.
    std::optional<game::GameSave> record;
    game::Pilot pilot = game::Pilot::Person;
    std::vector<Click> clicks;
    std::string startScene = "Form_Loading";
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

// The home screen is up (and the session's app-open ad gone) by this time.
constexpr double kHome = 8.0;

std::vector<Shot> Shots() {
    const int lastHair = static_cast<int>(game::DefaultHairCatalogue().size()) - 1;
    return {
        {.file = "loading_choice.png", .at = 7.0},
        {.file = "home.png", .at = kHome, .record = Returning()},
        {.file = "skins.png",
         .at = kHome + 2,
         .record = Returning(),
         .clicks = {{kHome, "Btn_Skin"}}},
        {.file = "settings.png",
         .at = kHome + 2,
         .record = Returning(),
         .clicks = {{kHome, "Btn_Settings"}}},
        {.file = "level_map.png",
         .at = kHome + 2,
         .record = Returning([](game::GameSave& s) { s.level = 2; }),
         .clicks = {{kHome, "Btn_Levels"}}},
        {.file = "offer.png", .at = kHome + 3, .record = Returning([lastHair](game::GameSave& s) {
                                                   s.victoryAllCount = 1;
                                                   s.idOffer = lastHair;
                                                   s.isShowOffer = true;
                                               })},
        {.file = "race_green.png",
         .at = kHome + 9,
         .record = Returning(),
         .pilot = game::Pilot::Autopilot,
         .clicks = {{kHome, "Btn_Play"}}},
        {.file = "race_win.png",
         .at = kHome + 45,
         .record = Returning(),
         .pilot = game::Pilot::Autopilot,
         .clicks = {{kHome, "Btn_Play"}}},
        {.file = "rate.png",
         .at = kHome + 46,
         .record = Returning([](game::GameSave& s) { s.starRate = -1; }),
         .pilot = game::Pilot::Autopilot,
         .clicks = {{kHome, "Btn_Play"}}},
        {.file = "race_revive.png",
         .at = kHome + 7,
         .record = Returning(),
         .pilot = game::Pilot::Careless,
         .clicks = {{kHome, "Btn_Play"}}},
        {.file = "race_loss.png",
         .at = kHome + 18,
         .record = Returning(),
         .pilot = game::Pilot::Careless,
         .clicks = {{kHome, "Btn_Play"}, {kHome + 14, "BtnLoseIt"}}},
        {.file = "season_end.png",
         .at = kHome + 48,
         .record = Returning([](game::GameSave& s) {
             s.level = 8;  // the season's last level
             s.listWinMinigame = {3, 3, 3, 3, 3, 3, 3, 3, 0};
         }),
         .pilot = game::Pilot::Autopilot,
         .clicks = {{kHome, "Btn_Play"}, {kHome + 45, "BtnContinue"}}},
        {.file = "transition.png", .at = 3.0, .record = Returning(), .startScene = "Form_Loading2"},
    };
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
    std::ofstream(dataDir / "services.json") << R"({"ads": {"fillRate": 0}})";
    auto store = engine::PreferenceStore::Open(dataDir);
    if (!store) return false;

    engine::RunOptions options = base;
    options.headless = false;
    options.autoplay = false;
    options.dataDir = dataDir;
    options.screenshotPath = (folder / shot.file).string();
    options.screenshotAt = shot.at;
    options.frames.reset();
    options.seconds.reset();

    engine::Engine engine;
    engine::Random::InitState(options.seed);
    engine::Preferences::Install(engine, std::move(*store));
    InstallSubsystems(engine, options);
    RegisterGameScenes(engine, shot.pilot);
    // Each click waits for its time and then for its button to be on screen, as a person
    // would; the next one waits for the one before.
    engine::ScriptedInput& input = engine::ScriptedInput::Install(engine);
    std::size_t next = 0;
    engine.AddHook(engine::FramePhase::EndOfFrame, [&] {
        if (next >= shot.clicks.size()) return;
        const Click& click = shot.clicks[next];
        if (engine.clock().time() < click.at) return;
        engine::UiSystem* ui = engine.Get<engine::UiSystem>();
        if (ui == nullptr || !ui->LocateElement(click.element)) return;
        input.ClickElement(click.element);
        ++next;
    });
    if (!engine.LoadSceneNow(shot.startScene)) return false;
    return engine::RunOffscreen(engine, options) == 0;
}

}  // namespace

std::size_t ScreenshotCount() {
    return Shots().size();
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
    for (const Shot& shot : Shots()) {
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
