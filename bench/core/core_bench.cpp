// Frame loop cost: 10,000 behaviours updating and 1,000 timed sequences resuming.
// Prints ns per behaviour update, ns per coroutine resume and allocations per steady frame.

#include <benchmark/benchmark.h>

#include "bench/core/alloc_counter.h"
#include "common/yielders.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

class Mover : public engine::Behaviour {
  public:
    void Update() override { position += velocity * engine::Time::deltaTime(); }
    engine::Vec3 position{0};
    engine::Vec3 velocity{1, 0, 0.5f};
};

// Has no Update of its own; it only gives the coroutines a behaviour to be started on.
class Waiter : public engine::Behaviour {};

// Never finishes, and resumes once per frame. The counter is held by reference, so it must stay
// alive for as long as frames are run.
engine::Routine Tick(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame{};
    }
}

// At 1/90 s per frame, 0.05 s is 4.5 frames, so a resume falls on about every fifth frame and the
// frames between only wait.
engine::Routine Countdown(int& counter) {
    for (;;) {
        ++counter;
        co_await game::Yielders::Get(0.05f);
    }
}

void BM_UpdateBehaviours(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine.world().CreateObject("m").AddComponent<Mover>();
    // One untimed frame first, so that work done only on a behaviour's first frame stays out of
    // the measurement.
    engine.Frame(1.0 / 90.0);
    for (auto _ : state)
        engine.Frame(1.0 / 90.0);
    // Seconds per update, shown with an SI prefix (n = nanoseconds).
    state.counters["per_update"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateBehaviours)->Arg(10000);

void BM_ResumeCoroutines(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    int counter = 0;
    auto& host = engine.world().CreateObject("host").AddComponent<Waiter>();
    for (int i = 0; i < count; ++i)
        host.StartCoroutine(Tick(counter));
    engine.Frame(1.0 / 90.0);
    for (auto _ : state)
        engine.Frame(1.0 / 90.0);
    // Each Tick resumes once a frame, so count is also the number of resumes per iteration.
    state.counters["per_resume"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_ResumeCoroutines)->Arg(1000);

// The whole frame with both loads; also counts heap allocations in steady frames.
void BM_SteadyFrame(benchmark::State& state) {
    engine::Engine engine;
    int counter = 0;
    for (int i = 0; i < 10000; ++i)
        engine.world().CreateObject("m").AddComponent<Mover>();
    auto& host = engine.world().CreateObject("host").AddComponent<Waiter>();
    for (int i = 0; i < 500; ++i)
        host.StartCoroutine(Tick(counter));
    for (int i = 0; i < 500; ++i)
        host.StartCoroutine(Countdown(counter));
    // Ten frames are about 0.11 s, long enough for every Countdown to go through its 0.05 s wait
    // about twice before counting starts.
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0 / 90.0);  // warm up
    // The count covers the whole program, so it is read after all set-up and again right after the
    // loop; only the difference belongs to the frames.
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 90.0);
        ++frames;
    }
    const std::uint64_t allocations = bench::AllocationCount() - before;
    // An average over the run: a result below 1 means that some frames allocated nothing.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
