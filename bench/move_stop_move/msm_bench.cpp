// The busiest moment of Move Stop Move, headless: the final with its nineteen enemies alive on
// the navigation mesh, every one of them walking, watching, hunting and attacking (throws in
// the air, the crowd's avoidance, the victim searches), and the player attacking whoever comes
// into its ring. Weapons are kept from wounding anyone (the bodies' layer is taken out of the
// projectiles' and killing zones' collisions), so the moment lasts with all twenty standing.
// Prints the median microseconds per frame at 90 frames per second and the heap allocations per
// frame; the second case also draws each frame offscreen at 540x960.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "bench/support/minigame_bench.h"
#include "common/humanoid_setup.h"
#include "minigames/move_stop_move/module.h"
#include "minigames/move_stop_move/msm_enemy.h"
#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/layer_mask.h"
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

void BM_BusiestFrame(benchmark::State& state) {
    const bool rendered = state.range(0) != 0;
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    std::unique_ptr<engine::OffscreenContext> context;
    if (rendered) {
        engine::TuneAllocatorForRendering();
        engine::Screen::Set(kWidth, kHeight);
        context = std::make_unique<engine::OffscreenContext>(kWidth, kHeight);
        if (!context->ok()) {
            state.SkipWithError(("EGL surfaceless unavailable: " + context->error()).c_str());
            return;
        }
        game::InstallHumanoidVisuals();
    }
    const auto dir = std::filesystem::temp_directory_path() / "sd-msm-bench";
    std::filesystem::remove_all(dir);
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
    engine::PhysicsWorld& physics = *engine.Get<engine::PhysicsWorld>();
    const MiniGameModule modules[] = {MiniGameModule_move_stop_move()};
    RegisterMiniGames(engine, modules, Pilot::Person);
    engine.LoadSceneNow("MoveStopMove_End_ios");
    engine.Frame(kFrame);
    script.ClickElement("BtnPlay0");
    for (int i = 0; i < 10; ++i)
        engine.Frame(kFrame);
    script.ClickElement("TapToFight");
    for (int i = 0; i < 10; ++i)
        engine.Frame(kFrame);
    // Nobody is wounded from here on: every body stays in the fight.
    physics.SetLayerCollision(engine::LayerMask::kDefault, MsmContestantLayer(), false);
    for (int i = 0; i < 90 * 8; ++i)
        engine.Frame(kFrame);  // past the quiet period, pools filled

    Move_GameManager& m = *Move_GameManager::Ins;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    std::vector<std::uint64_t> allocations;
    allocations.reserve(1 << 20);
    int flyingMost = 0;
    int attackingMost = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        if (context) context->Finish();
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            allocations.push_back(bench::AllocationCount() - before);
        }
        int flying = 0;
        m.ForEachProjectile([&](const Move_DamageEntity& p) { flying += p._isMove ? 1 : 0; });
        flyingMost = std::max(flyingMost, flying);
        int attacking = 0;
        for (std::size_t i = 1; i < m.listEnemy.size(); ++i) {
            if (Move_EnemyController* e = m.EnemyAt(static_cast<int>(i)))
                attacking += e->attackPhase() != 0;
        }
        attackingMost = std::max(attackingMost, attacking);
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    std::uint64_t total = 0;
    std::size_t quiet = 0;
    for (std::uint64_t a : allocations) {
        total += a;
        quiet += a == 0 ? 1 : 0;
    }
    state.counters["median_us_per_frame"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    state.counters["p95_us_per_frame"] = sorted.empty() ? 0.0 : sorted[sorted.size() * 95 / 100];
    state.counters["alive"] = m.GetCountAlive();
    state.counters["agents"] = engine.Get<engine::NavMeshSystem>()->crowdAgentCount();
    state.counters["most_in_air"] = flyingMost;
    state.counters["most_attacking"] = attackingMost;
    state.counters["allocs_per_frame"] =
        allocations.empty() ? 0.0
                            : static_cast<double>(total) / static_cast<double>(allocations.size());
    state.counters["frames_without_alloc_pct"] =
        allocations.empty()
            ? 0.0
            : 100.0 * static_cast<double>(quiet) / static_cast<double>(allocations.size());
    engine.SendApplicationQuit();
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
