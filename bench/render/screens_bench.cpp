// Offscreen frame time of the shell's screens at 540x960, drawn the way a player reaches them:
// the character choice of a fresh install; for a returning player the home screen, the
// settings, skins and level-map popups over it, and the end, revive and win-all popups over
// the race. Each frame ends with glFinish, so the figure is the whole frame (game, UI, GL on
// llvmpipe). Run with LP_NUM_THREADS=2 for CI-like figures; the budget is 5.5 ms a frame for
// every screen. "cpu" is the process's CPU time a frame, all threads together: the work
// itself, steadier than the wall time on a loaded machine. SD_BENCH_DUMP=DIR writes each
// screen's last frame there as a PNG, to see what was measured.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "app/engine_setup.h"
#include "app/game_scenes.h"
#include "bench/core/alloc_counter.h"
#include "platform/app/run_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_save.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kStep = 1.0 / 90.0;
constexpr int kFrames = 150;

struct Screen {
    const char* name;
    std::optional<game::GameSave> record;  // the stored record to start from; none: fresh install
    game::Pilot pilot = game::Pilot::Person;
    std::vector<const char*> presses;  // buttons pressed, in order, each once it is on screen
    const char* waitFor = nullptr;     // then the screen is there when this one is
};

// A player a few days in, as the screenshots have them: the home screen comes up, not the
// first race.
game::GameSave Returning(int level = 0) {
    game::GameSave save;
    save.isNew = false;
    save.gold = 1250;
    save.piggyBank = 120;
    save.starRate = 0;  // asked once already: no rating popup in front
    save.level = level;
    return save;
}

// The season's last level with every other one won: winning it brings the win-all popup.
game::GameSave SeasonsLast() {
    game::GameSave save = Returning(8);
    save.listWinMinigame = {3, 3, 3, 3, 3, 3, 3, 3, 0};
    return save;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * double(v.size() - 1))];
}

// CPU time of the whole process (the game thread and the rasteriser's threads), in ms: on a
// shared machine it varies less than the wall time, which waits for the other programs too.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace

int main() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::TuneAllocatorForRendering();
    engine::Screen::Set(kWidth, kHeight);
    engine::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) {
        std::printf("screens: EGL surfaceless unavailable: %s\n", context.error().c_str());
        return 0;
    }
    const std::vector<Screen> screens = {
        {.name = "choice", .waitFor = "BtnSelect"},
        {.name = "home", .record = Returning(), .waitFor = "Btn_Play"},
        {.name = "settings",
         .record = Returning(),
         .presses = {"Btn_Settings"},
         .waitFor = "BtnClose"},
        {.name = "skins", .record = Returning(), .presses = {"Btn_Skin"}, .waitFor = "BtnTabBody"},
        {.name = "level map", .record = Returning(2), .presses = {"Btn_Levels"}},
        // The popups over the first race: its win (the end popup), the revive offer after a
        // careless runner is caught, and the season's win-all after its last level.
        {.name = "end",
         .record = Returning(),
         .pilot = game::Pilot::Autopilot,
         .presses = {"Btn_Play"},
         .waitFor = "BtnContinue"},
        {.name = "revive",
         .record = Returning(),
         .pilot = game::Pilot::Careless,
         .presses = {"Btn_Play"},
         .waitFor = "BtnLoseIt"},
        {.name = "win-all",
         .record = SeasonsLast(),
         .pilot = game::Pilot::Autopilot,
         .presses = {"Btn_Play", "BtnContinue"},
         .waitFor = "BtnNext"},
    };
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("sd-screens-bench-" + std::to_string(::getpid()));
    double worst = 0;
    // SD_BENCH_SCREENS (a part of a screen's name) limits a run to the matching screens.
    const char* only = std::getenv("SD_BENCH_SCREENS");
    for (const Screen& screen : screens) {
        if (only != nullptr && std::string_view(screen.name).find(only) == std::string_view::npos)
            continue;
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        // No ad fills: the ad overlays would put a different screen in front.
        std::ofstream(scratch / "services.json") << R"({"ads": {"fillRate": 0}})";
        auto store = engine::PreferenceStore::Open(scratch);
        if (!store) return 1;
        if (screen.record)
            store->SetString(game::DataManager::kSaveKey, game::ToJson(*screen.record));
        engine::RunOptions options;
        options.dataDir = scratch;
        const auto startup = std::chrono::steady_clock::now();
        engine::Engine engine;
        engine::Random::InitState(1);
        engine::Preferences::Install(engine, std::move(*store));
        app::InstallSubsystems(engine, options);
        app::RegisterGameScenes(engine, screen.pilot);
        // The renderer the subsystems made, pointed at the offscreen picture as the drivers do:
        // the UI's painter is attached to it (a second renderer would draw no interface).
        engine::Renderer* renderer = engine.Get<engine::Renderer>();
        if (renderer == nullptr) return 1;
        renderer->SetTarget(engine::RenderTarget{
            context.framebuffer(), kWidth, kHeight, {0, 0, float(kWidth), float(kHeight)}});
        engine::ScriptedInput& input = engine::ScriptedInput::Install(engine);
        if (!engine.LoadSceneNow("Form_Loading")) return 1;
        engine.Frame(kStep);
        context.Finish();
        const double firstFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startup)
                .count();
        // Reach the screen as a player would: press each button once it is on screen.
        std::size_t next = 0;
        int frames = 0;
        auto located = [&](const char* name) {
            engine::UiSystem* ui = engine.Get<engine::UiSystem>();
            return ui != nullptr && ui->LocateElement(name).has_value();
        };
        while (frames < 90 * 200) {  // the season's last level takes longest
            engine.Frame(kStep);
            ++frames;
            if (next < screen.presses.size()) {
                if (located(screen.presses[next])) input.ClickElement(screen.presses[next++]);
                continue;
            }
            if (screen.waitFor == nullptr || located(screen.waitFor)) break;
            // A press made while the screen before was still coming in can be lost: press the
            // last button again until its screen shows.
            if (frames % 60 == 0 && !screen.presses.empty() && located(screen.presses.back())) {
                input.ClickElement(screen.presses.back());
            }
        }
        if (next < screen.presses.size() ||
            (screen.waitFor != nullptr && !located(screen.waitFor))) {
            std::printf("screen %-10s never came up\n", screen.name);
            continue;
        }
        for (int i = 0; i < 180; ++i)  // let it settle: tweens, the cover fading out
            engine.Frame(kStep);
        context.Finish();
        std::vector<double> ms;
        ms.reserve(kFrames);
        const std::uint64_t allocationsBefore = bench::AllocationCount();
        const double cpuBefore = ProcessCpuMs();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine.Frame(kStep);
            context.Finish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        if (const char* dump = std::getenv("SD_BENCH_DUMP"))
            context.WritePng(std::string(dump) + "/" + screen.name + ".png");
        const double allocations =
            double(bench::AllocationCount() - allocationsBefore) / double(kFrames);
        const double cpuPerFrame = (ProcessCpuMs() - cpuBefore) / double(kFrames);
        const double median = Percentile(ms, 0.5);
        worst = std::max(worst, median);
        std::printf(
            "screen %-10s median %.2f ms  p90 %.2f ms  cpu %.2f ms  draw calls %d  "
            "allocs/frame %.1f  (start-up to first frame %.0f ms)\n",
            screen.name, median, Percentile(ms, 0.9), cpuPerFrame, renderer->stats().drawCalls,
            allocations, firstFrameMs);
    }
    std::filesystem::remove_all(scratch);
    std::printf("worst screen median %.2f ms a frame (budget 5.5 ms) on %s\n", worst,
                context.rendererName().c_str());
    return 0;
}
