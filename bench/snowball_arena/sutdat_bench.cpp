// The busiest moment of the snowball arena, headless: the real scene with the floor whole (or
// with a third of it holed), all forty pooled snowballs in the air at once with their shadows
// growing, the twelve bots wandering and casting their look-ahead rays, and the autopilot
// reading the floor and steering the player. The snowballs are slowed so that they stay in the
// air and the clock is lengthened so that the moment lasts. Prints the median microseconds per
// frame at 90 frames per second and the heap allocations per steady frame; the rendered cases
// also draw each frame offscreen at 540x960 (EGL surfaceless, glFinish every frame).

#include <benchmark/benchmark.h>

#include "bench/snowball_arena/sutdat_harness.h"
#include "bench/support/minigame_bench.h"
#include "minigames/snowball_arena/sutdat_bots.h"
#include "minigames/snowball_arena/sutdat_floor.h"
#include "minigames/snowball_arena/sutdat_player.h"
#include "minigames/snowball_arena/sutdat_snowball.h"
#include "platform/core/log.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace {

using namespace game;

void BM_BusiestFrame(benchmark::State& state) {
    const bool rendered = state.range(0) != 0;
    const bool holed = state.range(1) != 0;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::unique_ptr<engine::OffscreenContext> context;
    if (rendered) {
        context = bench::OpenOffscreen(state);
        if (!context) return;
    }
    bench_sutdat::Harness harness;
    const bool launched = harness.Launch(Pilot::Autopilot, 7, 1, [&](engine::Engine& e) {
        if (context) bench::AttachRenderer(e, *context);
    });
    if (!launched) {
        state.SkipWithError("the arena did not load");
        return;
    }
    engine::Engine& engine = *harness.engine;
    Sut_Dat_GameController& match = *Sut_Dat_GameController::instance;
    match._playTime = 1000000;
    for (int i = 0; i < 120 && !match.isPlay; ++i)
        engine.Frame(bench_sutdat::Harness::kFrame);  // the autopilot taps to start
    // No more snowballs of the match's own; the bench drops its forty.
    match.interval = 1e6f;
    match.interval_SpawnPl = 1e6f;
    match.interval_Increase = 1e6f;
    for (int i = 0; i < 200; ++i)
        engine.Frame(bench_sutdat::Harness::kFrame);  // the opening snowballs land
    const auto bricks = Sut_Dat_PlayerController::instance->L_Script;
    if (holed) {
        for (std::size_t k = 0; k < bricks.size(); k += 3)
            if (bricks[k]) bricks[k]->MakeHole();
    }
    Sut_Dat_ObjectPooler& pool = *Sut_Dat_ObjectPooler::instance;
    const auto balls = pool.Objects(kPoolSnowballs);
    const Sut_Dat_GameController& c = match;
    for (std::size_t k = 0; k < balls.size(); ++k) {
        const float x = c.minX + (c.maxX - c.minX) * static_cast<float>(k % 8) / 7.0f;
        const float z = c.minZ + (c.maxZ - c.minZ) * static_cast<float>(k / 8) / 4.0f;
        engine::GameObject* ball =
            pool.SpawnFromPool(kPoolSnowballs, {x, 23.0f, z}, engine::kIdentityRotation);
        ball->GetComponent<Sut_Dat_SnowBall>()->OnActive({x, 0.1f, z}, nullptr, 1e6f);
    }
    for (int i = 0; i < 90; ++i)
        engine.Frame(bench_sutdat::Harness::kFrame);  // settle

    bench::FrameMeter meter;
    for (auto _ : state)
        meter.Frame(engine, context.get(), bench_sutdat::Harness::kFrame);
    meter.Report(state);
    int falling = 0;
    for (const auto& ref : balls)
        falling +=
            ref->GetComponent<Sut_Dat_SnowBall>()->phase() == Sut_Dat_SnowBall::Phase::Falling;
    int solid = 0;
    for (const auto& b : bricks)
        solid += b && b->IsSolid();
    state.counters["snowballs_falling"] = falling;
    state.counters["bricks_solid"] = solid;
    state.counters["bots_alive"] = Sut_Dat_BotManager::instance->AliveBots();
}
BENCHMARK(BM_BusiestFrame)->Args({0, 0})->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Args({0, 1})->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BusiestFrame)->Args({1, 0})->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
