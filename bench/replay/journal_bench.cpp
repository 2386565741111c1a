// Cost of keeping the run in memory for "Save last game replay": time and heap allocations per
// frame, and the journal's bytes per frame, with a headless run's fixed step (arg 0) and a
// window's steps that differ every frame (arg 1), a tap every second. Saving is timed apart.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "app/replay.h"
#include "bench/core/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input_system.h"

namespace {

app::Recorder& StartJournal(engine::Engine& engine) {
    engine::InputSystem::Install(engine);
    app::ReplayHeader header;
    header.version = "bench";
    header.files = {{"prefs.json", std::string(4096, 'x')}};
    app::Recorder::Sinks sinks{.journal = true};
    return *app::Recorder::Start(engine, header, sinks, nullptr);
}

double StepOf(bool window, std::int64_t frame) {
    return window ? 0.0111 + static_cast<double>(frame % 13) * 1e-6 : 1.0 / 90.0;
}

void BM_JournalFrame(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    engine::Engine engine;
    app::Recorder& recorder = StartJournal(engine);
    engine::InputSystem& input = *engine.Get<engine::InputSystem>();
    std::int64_t frame = 0;
    for (int i = 0; i < 90; ++i)
        engine.Frame(StepOf(window, frame++));  // settled
    const std::size_t bytesBefore = recorder.journalBytes();
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        if (frame % 90 == 0) {
            input.SetPointer(true, {270, 480});
            input.SetPointer(false, {270, 480});
        }
        engine::WallClock::Now();  // the game reads the calendar now and then
        engine.Frame(StepOf(window, frame++));
    }
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames;
    state.counters["journal_bytes_per_frame"] =
        static_cast<double>(recorder.journalBytes() - bytesBefore) / frames;
    state.counters["journal_full"] = recorder.journalFull() ? 1 : 0;
    engine::WallClock::Override({});
}
// Fewer frames than the journal's limit holds (about 1.5 million windowed frames).
BENCHMARK(BM_JournalFrame)->Arg(0)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalFrame)->Arg(1)->Iterations(200000)->Unit(benchmark::kMicrosecond);

// Writing one level of windowed play (3600 frames, 40 s) as the button does, without the disk.
void BM_LastLevelText(benchmark::State& state) {
    engine::Engine engine;
    app::Recorder& recorder = StartJournal(engine);
    for (std::int64_t frame = 0; frame < 3600; ++frame)
        engine.Frame(StepOf(true, frame));
    recorder.LevelEnded("RedLightGreenLight_reskin");
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string why;
        const auto text = recorder.LastLevelText(&why);
        bytes = text ? text->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["journal_bytes"] = static_cast<double>(recorder.journalBytes());
    engine::WallClock::Override({});
}
BENCHMARK(BM_LastLevelText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
