// The busiest moment of Move Stop Move, headless: the final with its nineteen enemies alive on
// the navigation mesh, every one of them walking, watching, hunting and attacking (throws in
// the air, the crowd's avoidance, the victim searches), and the player attacking whoever comes
// into its ring. Weapons are kept from wounding anyone (the bodies' layer is taken out of the
// projectiles' and killing zones' collisions), so the moment lasts with all twenty standing.
// Prints the median microseconds per frame at 90 frames per second and the heap allocations per
// frame; the second case also draws each frame offscreen at 540x960.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/minigame_bench.h"
#include "minigames/move_stop_move/module.h"
#include "minigames/move_stop_move/msm_enemy.h"
#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace game;
constexpr double kFrame = 1.0 / 90.0;

void BM_BusiestFrame(benchmark::State& state) {
    bench::MiniGameBench run(state, state.range(0) != 0, "sd-msm-bench", kFrame);
    if (!run.ok()) return;
    engine::Engine& engine = run.engine();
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
    int flyingMost = 0;
    int attackingMost = 0;
    bench::FrameMeter meter;
    for (auto _ : state) {
        meter.Frame(engine, run.context(), kFrame);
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
    meter.Report(state);
    state.counters["p95_us_per_frame"] = meter.MicrosAt(95);
    state.counters["frames_without_alloc_pct"] = meter.QuietFramesPercent();
    state.counters["alive"] = m.GetCountAlive();
    state.counters["agents"] = engine.Get<engine::NavMeshSystem>()->crowdAgentCount();
    state.counters["most_in_air"] = flyingMost;
    state.counters["most_attacking"] = attackingMost;
}
BENCHMARK(BM_BusiestFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
