// Crowd cost on a 40x40 arena with five obstacles: 25 agents walking to random goals and picking
// a new one on arrival. Prints the median and 95th percentile µs of one crowd update (1/90 s),
// the heap allocations of a steady engine frame, and the ms of one bake.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_system.h"

namespace {

using engine::Vec3;

constexpr float kHalfArena = 20.0f;
constexpr int kAgents = 25;
constexpr float kStep = 1.0f / 90.0f;

// The floor is 0.2 thick and centred at y = -0.1, which puts its top at y = 0. The obstacles are 2
// high and centred at y = 1, so they stand on it.
engine::NavMeshGeometry Arena() {
    engine::NavMeshGeometry g;
    g.AddBox({0, -0.1f, 0}, {2 * kHalfArena, 0.2f, 2 * kHalfArena}, engine::NavMeshArea::Walkable);
    const Vec3 obstacles[] = {{0, 1, 0}, {-10, 1, -8}, {10, 1, -8}, {-8, 1, 10}, {9, 1, 9}};
    for (Vec3 at : obstacles)
        g.AddBox(at, {4, 2, 4}, engine::NavMeshArea::NotWalkable);
    return g;
}

// Draws points in the square until one has mesh within 0.5, and returns the spot on the mesh.
// Points well inside an obstacle are drawn again. There is no limit on tries, so the mesh must
// have walkable ground in the square.
Vec3 RandomPoint(engine::Rng& rng, const engine::NavMesh& mesh) {
    for (;;) {
        const Vec3 p{rng.Range(-kHalfArena, kHalfArena), 0, rng.Range(-kHalfArena, kHalfArena)};
        if (auto on = mesh.SamplePosition(p, 0.5f)) return *on;
    }
}

struct Arena25 {
    // The bake comes first because RandomPoint needs the finished mesh for both the start and the
    // goal of each agent.
    Arena25() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        nav.Bake(Arena());
        for (int i = 0; i < kAgents; ++i) {
            engine::GameObject& o = engine.world().CreateObject("agent");
            o.transform().SetPosition(RandomPoint(rng, *nav.navMesh()));
            auto& agent = o.AddComponent<engine::NavMeshAgent>();
            agent.SetDestination(RandomPoint(rng, *nav.navMesh()));
            agents.push_back(&agent);
        }
    }
    // Gives a new goal to agents within 0.5 of theirs. One whose path is still pending is passed
    // over, so its goal isn't replaced before it has a route.
    void Retarget() {
        for (engine::NavMeshAgent* a : agents) {
            if (!a->pathPending() && a->remainingDistance() < 0.5f) {
                a->SetDestination(RandomPoint(rng, *nav.navMesh()));
            }
        }
    }

    // Must stay above nav: members are initialised in this order, and Install needs the engine.
    engine::Engine engine;
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Install(engine);
    // The fixed seed repeats the same sequence of random draws in every run.
    engine::Rng rng{7};
    // Not owned: the agents are components of objects in the engine's world.
    std::vector<engine::NavMeshAgent*> agents;
};

// The clock readings enclose the step alone, so choosing new goals stays out of the median and the
// percentile.
void BM_CrowdUpdate25Agents(benchmark::State& state) {
    Arena25 arena;
    for (int i = 0; i < 90; ++i)
        arena.nav.Step(kStep);  // settle the first paths
    std::vector<double> micros;
    // Far more room than the 9000 iterations need, so the vector never grows during the loop.
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        arena.nav.Step(kStep);
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        arena.Retarget();
    }
    std::sort(micros.begin(), micros.end());
    // With 9000 sorted samples these are entries 4500 and 8550. The fixed iteration count also
    // ensures the vector isn't empty here.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
}
BENCHMARK(BM_CrowdUpdate25Agents)->Iterations(9000);

// Reads the counter on both sides of the frame, which leaves out what Retarget allocates between
// frames.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Arena25 arena;
    for (int i = 0; i < 90; ++i)
        arena.engine.Frame(kStep);
    std::uint64_t allocs = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        arena.engine.Frame(kStep);
        allocs += bench::AllocationCount() - before;
        ++frames;
        arena.Retarget();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(2000);

// The geometry is built once outside the loop, so only the bake is timed.
void BM_Bake40x40Arena(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const engine::NavMeshGeometry geometry = Arena();
    for (auto _ : state) {
        auto mesh = engine::NavMeshBuilder::Build(geometry);
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_Bake40x40Arena)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
