// Offscreen frame time of the shell's screens at 540x960, drawn the way a player reaches them
// from a fresh install: the character choice, the home screen, and the settings, skins and
// level-map popups over it. Each frame ends with glFinish, so the figure is the whole frame
// (game, UI, GL on llvmpipe). Run with LP_NUM_THREADS=2 for CI-like figures; the budget is
// 5.5 ms a frame for every screen. "cpu" is the process's CPU time a frame, all threads
// together: the work itself, steadier than the wall time on a loaded machine.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    std::vector<const char*> presses;  // buttons pressed, in order, each once it is on screen
    const char* waitFor;               // then the screen is there when this one is
    // From a returning player's record instead of a fresh install (whose first home lets only
    // the play button be pressed).
    bool returning = false;
};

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
        {"choice", {}, "BtnSelect"},
        {"home", {"BtnSelect"}, "Btn_Play"},
        {"settings", {"BtnSelect", "Btn_Settings"}, "BtnClose"},
        {"skins", {"Btn_Skin"}, "BtnTabBody", true},
        {"level map", {"BtnSelect", "Btn_Levels"}, nullptr},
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
        if (screen.returning) {
            game::GameSave record;
            record.isNew = false;
            record.gold = 1250;
            record.starRate = 0;  // asked once already: no rating popup
            store->SetString(game::DataManager::kSaveKey, game::ToJson(record));
        }
        engine::RunOptions options;
        options.dataDir = scratch;
        const auto startup = std::chrono::steady_clock::now();
        engine::Engine engine;
        engine::Random::InitState(1);
        engine::Preferences::Install(engine, std::move(*store));
        app::InstallSubsystems(engine, options);
        app::RegisterGameScenes(engine, game::Pilot::Person);
        // The renderer the subsystems made, aimed at the context's framebuffer: the UI has
        // joined it already (a second renderer in its place would draw no UI).
        engine::Renderer* made = engine.Get<engine::Renderer>();
        if (made == nullptr) return 1;
        engine::Renderer& renderer = *made;
        renderer.SetTarget(engine::RenderTarget{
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
        while (frames < 90 * 60) {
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
        const double allocations =
            double(bench::AllocationCount() - allocationsBefore) / double(kFrames);
        const double cpuPerFrame = (ProcessCpuMs() - cpuBefore) / double(kFrames);
        const double median = Percentile(ms, 0.5);
        worst = std::max(worst, median);
        std::printf(
            "screen %-10s median %.2f ms  p90 %.2f ms  cpu %.2f ms  draw calls %d  "
            "allocs/frame %.1f  (start-up to first frame %.0f ms)\n",
            screen.name, median, Percentile(ms, 0.9), cpuPerFrame, renderer.stats().drawCalls,
            allocations, firstFrameMs);
    }
    std::filesystem::remove_all(scratch);
    std::printf("worst screen median %.2f ms a frame (budget 5.5 ms) on %s\n", worst,
                context.rendererName().c_str());
    return 0;
}
