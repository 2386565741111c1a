// Cost of ticking 2,000 live tweens (moves, scales and rotations on 2,000 transforms), and the
// heap allocations a steady frame makes, counted with a replaced global operator new.
// Run with --benchmark_repetitions to get the median; the counters are per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "platform/anim/tween.h"
#include "platform/anim/tween_manager.h"
#include "platform/anim/tween_transform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr int kTweens = 2000;
constexpr float kStep = 1.0f / 90.0f;

// 2,000 objects, each with one endless tween: a third move, a third scale, a third spin.
struct Scene {
    Engine engine;
    TweenManager& tweens = TweenManager::Install(engine);
    std::vector<Transform*> objects;

    Scene() {
        Log::SetConsoleLevel(LogLevel::Warning);
        tweens.Reserve(kTweens + 256);
        for (int i = 0; i < kTweens; ++i) {
            Transform& t = engine.world().CreateObject("o").transform();
            t.SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
            objects.push_back(&t);
            const float duration = 0.5f + static_cast<float>(i % 7) * 0.25f;
            switch (i % 3) {
                case 0:
                    DOMoveY(t, 2.0f, duration).SetLoops(-1, LoopType::Yoyo);
                    break;
                case 1:
                    DOScale(t, 1.5f, duration).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                    break;
                default:
                    DORotate(t, {0, 360, 0}, duration, RotateMode::FastBeyond360)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1);
                    break;
            }
        }
        for (int i = 0; i < 10; ++i)
            tweens.Tick(kStep, kStep);  // warm up
    }
};

void BM_Tick2000LiveTweens(benchmark::State& state) {
    Scene scene;
    long long frames = 0;
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        scene.tweens.Tick(kStep, kStep);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) /
        static_cast<double>(frames);
    state.counters["live_tweens"] = scene.tweens.ActiveCount();
}
BENCHMARK(BM_Tick2000LiveTweens)->Unit(benchmark::kMicrosecond);

// The whole engine frame with the same tweens (the world has no behaviours to update).
void BM_Frame2000LiveTweens(benchmark::State& state) {
    Scene scene;
    long long frames = 0;
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        scene.engine.Frame(kStep);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) /
        static_cast<double>(frames);
}
BENCHMARK(BM_Frame2000LiveTweens)->Unit(benchmark::kMicrosecond);

// A steady churn: every frame 100 short tweens with callbacks are made and 100 finish.
void BM_ChurnOfShortTweens(benchmark::State& state) {
    Scene scene;
    int landed = 0;
    auto spawn = [&](int i) {
        Transform& t = *scene.objects[static_cast<std::size_t>(i)];
        DOMoveX(t, 3.0f, 0.1f).SetRelative().OnComplete([&landed] { ++landed; });
    };
    for (int i = 0; i < 200; ++i)
        spawn(i);  // warm the pool with a frame's worth and more
    for (int i = 0; i < 20; ++i)
        scene.tweens.Tick(kStep, kStep);
    long long frames = 0;
    int next = 0;
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            spawn((next++) % kTweens);
        scene.tweens.Tick(0.1f, 0.1f);  // each batch finishes in one tick
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) /
        static_cast<double>(frames);
    benchmark::DoNotOptimize(landed);
}
BENCHMARK(BM_ChurnOfShortTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
