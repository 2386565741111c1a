// The busiest moment of the team-up game, headless: the real scene mid-wave with the player and
// all 24 bots on their navigation agents running for circles that keep moving (a mover sends
// every circle to a new place every two seconds, so members leave, rejoin and shove), and the
// wave clock held so the wave never ends. Prints the median microseconds per frame at 90 frames
// per second and the heap allocations per steady frame; the second case also draws each frame
// offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "bench/support/minigame_bench.h"
#include "common/humanoid_setup.h"
#include "minigames/team_up/module.h"
#include "minigames/team_up/team_up_circle.h"
#include "minigames/team_up/team_up_contestants.h"
#include "minigames/team_up/team_up_game.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_agent.h"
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

// Holds the wave clock and moves the circles round a ring of places.
class CircleMover : public engine::Behaviour {
  public:
    void Update() override {
        TeamUp_UIManager* ui = TeamUp_UIManager::instance.Get();
        TeamUp_GameManager* gm = TeamUp_GameManager::instance.Get();
        if (ui == nullptr || gm == nullptr) return;
        ui->tt = 14.5f;
        if (++frames_ % 180 != 0) return;
        static constexpr engine::Vec3 kPlaces[] = {{-1.2f, 0, 3.6f}, {1.2f, 0, 4.2f},
                                                   {-1.0f, 0, 6.4f}, {1.3f, 0, 7.2f},
                                                   {0.0f, 0, 8.2f},  {0.1f, 0, 5.3f}};
        int k = ++turn_;
        for (const auto& ref : gm->circles) {
            if (TeamUp_Circle* c = ref.Get()) c->posToMove = kPlaces[k++ % 6];
        }
    }

  private:
    int frames_ = 0;
    int turn_ = 0;
};

void BM_BusiestFrame(benchmark::State& state) {
    const bool rendered = state.range(0) != 0;
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    std::unique_ptr<engine::OffscreenContext> context;
    if (rendered) {
        engine::TuneAllocatorForRendering();  // as the drivers do
        engine::Screen::Set(kWidth, kHeight);
        context = std::make_unique<engine::OffscreenContext>(kWidth, kHeight);
        if (!context->ok()) {
            state.SkipWithError(("EGL surfaceless unavailable: " + context->error()).c_str());
            return;
        }
        game::InstallHumanoidVisuals();
    }
    const auto dir = std::filesystem::temp_directory_path() / "sd-team-up-bench";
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
    engine::ScriptedInput& script = *engine.Get<engine::ScriptedInput>();
    const MiniGameModule modules[] = {MiniGameModule_team_up()};
    RegisterMiniGames(engine, modules, Pilot::Person);
    engine.LoadSceneNow("Scene_TeamUp1");
    engine.world().CreateObject("CircleMover").AddComponent<CircleMover>();
    TeamUp_GameManager& gm = *TeamUp_GameManager::instance;
    gm.Onclick_TapToReady();
    for (int i = 0; i < 90 * 5; ++i)
        engine.Frame(kFrame);  // the count-down, and everyone under way
    // The player runs too: a finger held on the joystick, dragged toward the circles.
    script.Hold({270, 250});
    engine.Frame(kFrame);
    script.Hold({300, 300});
    for (int i = 0; i < 90 * 4; ++i)
        engine.Frame(kFrame);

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
    const double allocations =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    int walking = 0;
    int agents = 0;
    for (const auto& ref : TeamUp_SpawnPlayer::instance->alivePlayer) {
        const TeamUp_Member* m = ref.Get();
        if (m == nullptr) continue;
        walking += m->isRun;
        if (const auto* bot = dynamic_cast<const TeamUp_Bot*>(m))
            agents += bot->agent.Get() != nullptr;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us_per_frame"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["agents"] = agents;
    state.counters["running"] = walking;
    state.counters["allocs_per_frame"] = allocations;
    engine.SendApplicationQuit();
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
