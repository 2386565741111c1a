// Animation cost: 25 procedural humanoids on the standard controller, running and stopping
// in turns so that cross-fades are always under way. Prints µs per animation pass (all 25),
// µs per whole frame, and heap allocations per steady frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/core/alloc_counter.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

constexpr double kStep = 1.0 / 90.0;
constexpr int kFigures = 25;

struct Crowd {
    explicit Crowd(engine::Engine& engine) {
        for (int i = 0; i < kFigures; ++i) {
            engine::GameObject& root = engine::HumanoidRig::Build(engine.world(), nullptr);
            root.transform().SetPosition(
                {static_cast<float>(i % 5) * 1.5f, 0, static_cast<float>(i / 5) * 1.5f});
            animators.push_back(
                &root.AddComponent<engine::Animator>(engine::HumanoidAnimatorController()));
        }
    }
    // Every figure switches between running and the ready stance every 40 frames, staggered so
    // that some figure is always fading.
    void Steer(std::uint64_t frame) {
        for (int i = 0; i < kFigures; ++i) {
            const bool run = ((frame + static_cast<std::uint64_t>(i) * 7) / 40) % 2 == 0;
            animators[static_cast<std::size_t>(i)]->SetBool(run_, run);
            animators[static_cast<std::size_t>(i)]->SetBool(ready_, !run);
        }
    }
    std::vector<engine::Animator*> animators;
    int run_ = engine::Animator::StringToHash("Run");
    int ready_ = engine::Animator::StringToHash("Idle_InGame");
};

// The animation pass alone (what the BeforeLateUpdate hook runs each frame).
void BM_AnimatePass(benchmark::State& state) {
    engine::Engine engine;
    Crowd crowd(engine);
    auto& system = engine::AnimationSystem::Install(engine);
    engine.Frame(kStep);
    std::uint64_t frame = 0;
    int fading = 0;
    for (auto _ : state) {
        crowd.Steer(frame++);
        system.Tick();
        fading += crowd.animators[0]->IsInTransition() ? 1 : 0;
    }
    state.counters["figures"] = kFigures;
    state.counters["fading_share_fig0"] = static_cast<double>(fading) / static_cast<double>(frame);
}
BENCHMARK(BM_AnimatePass)->Unit(benchmark::kMicrosecond);

// Whole frames, and heap allocations once warmed up.
void BM_FrameWithCrowd(benchmark::State& state) {
    engine::Engine engine;
    Crowd crowd(engine);
    std::uint64_t frame = 0;
    for (int i = 0; i < 200; ++i) {  // warm up: every state and fade seen once
        crowd.Steer(frame++);
        engine.Frame(kStep);
    }
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        crowd.Steer(frame++);
        engine.Frame(kStep);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
