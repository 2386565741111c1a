// The busiest moment of the tug of war, headless: the real scene in play with the autopilot
// tapping, both teams animating on the moving assembly, the steps tweening, the band gliding
// and every member's ground check running each physics step. The limits are put out of reach
// and the clock far away so that the moment lasts. Prints the median microseconds per frame at
// 90 frames per second and the heap allocations per steady frame; the second case also draws
// each frame offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "bench/support/minigame_bench.h"
#include "common/humanoid_setup.h"
#include "minigames/tug_of_war/module.h"
#include "minigames/tug_of_war/tug_components.h"
#include "minigames/tug_of_war/tug_figures.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;

// Keeps the assembly near the start line so that nobody is dragged off and the moment lasts.
class Treadmill : public engine::Behaviour {
  public:
    void LateUpdate() override {
        G8_MatchManager* m = G8_MatchManager::Ins.Get();
        engine::GameObject* a = m != nullptr ? m->assembly.Get() : nullptr;
        if (a == nullptr) return;
        engine::Vec3 p = a->transform().position();
        if (p.z < 15.5f) p.z += 2.0f;
        if (p.z > 19.0f) p.z -= 2.0f;
        a->transform().SetPosition(p);
    }
};

void BM_BusiestFrame(benchmark::State& state) {
    const bool rendered = state.range(0) != 0;
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    engine::Screen::Set(kWidth, kHeight);
    std::unique_ptr<engine::OffscreenContext> context;
    if (rendered) {
        engine::TuneAllocatorForRendering();  // as the drivers do
        context = std::make_unique<engine::OffscreenContext>(kWidth, kHeight);
        if (!context->ok()) {
            state.SkipWithError(("EGL surfaceless unavailable: " + context->error()).c_str());
            return;
        }
        game::InstallHumanoidVisuals();
    }
    const auto dir = std::filesystem::temp_directory_path() / "sd-tug-bench";
    std::filesystem::create_directories(dir);
    engine::Engine engine;
    if (rendered) {
        engine.Emplace<engine::Renderer>(
            engine,
            engine::RenderTarget{context->framebuffer(), kWidth, kHeight, {0, 0, kWidth, kHeight}});
    }
    auto store = engine::PreferenceStore::Open(dir);
    if (!store) {
        state.SkipWithError("no preference store");
        return;
    }
    bench::BootMiniGameBench(engine, std::move(*store), kFrame);
    const MiniGameModule modules[] = {MiniGameModule_tug_of_war()};
    RegisterMiniGames(engine, modules, Pilot::Autopilot);
    engine.LoadSceneNow("TugOfWar");
    engine.world().CreateObject("Treadmill").AddComponent<Treadmill>();
    G8_GameManager& gm = *G8_GameManager::Ins;
    G8_MatchManager& match = *G8_MatchManager::Ins;
    // Out of reach: nothing ends the match while it is measured.
    match.MaxFaller = 1000;
    match.winDistZ = -1000.0f;
    match.loseDistZ = 1000.0f;
    for (int i = 0; i < 90 * 7 && !gm.isStartGame; ++i)
        engine.Frame(kFrame);  // the opening, then the autopilot presses START
    gm.timeCountdown = 1000000;
    match.MaxFaller = 1000;  // the start applied the season's row
    for (int i = 0; i < 90 * 4; ++i)
        engine.Frame(kFrame);  // the pool of tweens and the band's first glide

    std::vector<double> micros;
    micros.reserve(1 << 20);
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        if (context) context->Finish();
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us_per_frame"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["pull_steps"] = match.pullSteps;
    state.counters["pulled_steps"] = match.beingPulledSteps;
    state.counters["playing"] = gm.IsPlaying() ? 1 : 0;
    int standing = 0;
    for (const auto& f : match.teamAnims)
        standing += f && !f->isFell;
    for (const auto& f : match.enemyAnims)
        standing += f && !f->isFell;
    state.counters["standing"] = standing;
    engine.SendApplicationQuit();
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
