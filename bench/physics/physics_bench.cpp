// One physics step of a busy arena: 25 character movers walking in circles, 400 static brick
// boxes as the floor, 40 dynamic spheres that keep falling (each is lifted again once it
// settles) and 20 rays, all driven through the engine's frame at one fixed step per frame.
// Prints the median microseconds per step and the heap allocations per steady step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace engine;

constexpr double kStep = 0.02;

class CircleWalker : public Behaviour {
  public:
    explicit CircleWalker(float phase) : phase_(phase) {}
    void FixedUpdate() override {
        phase_ += 0.02f;
        GetComponent<CharacterController>()->SimpleMove(
            Vec3(std::cos(phase_), 0.0f, std::sin(phase_)) * 3.0f);
    }

  private:
    float phase_;
};

class RayCaster : public Behaviour {
  public:
    void FixedUpdate() override {
        for (int i = 0; i < 20; ++i) {
            const float x = -9.0f + 0.9f * static_cast<float>(i);
            if (auto hit = Physics::Raycast({x, 6, x * 0.5f}, {0.1f, -1, 0.05f}, 20.0f)) {
                hits += 1;
            }
        }
    }
    long hits = 0;
};

// Lifts settled or fallen spheres back up so that they keep falling.
class Dropper : public Behaviour {
  public:
    explicit Dropper(Vec3 top) : top_(top) {}
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        if (body->IsSleeping() || transform().position().y < -5.0f || body->speed() < 0.05f) {
            transform().SetPosition(top_);
            body->SetVelocity(Vec3(0));
        }
    }

  private:
    Vec3 top_;
};

void BuildArena(Engine& engine) {
    PhysicsWorld::Install(engine);
    World& world = engine.world();
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 20; ++z) {
            GameObject& brick = world.CreateObject("brick");
            brick.transform().SetPosition({x - 9.5f, -0.25f, z - 9.5f});
            brick.AddComponent<BoxCollider>().SetSize({1.0f, 0.5f, 1.0f});
        }
    }
    for (int i = 0; i < 25; ++i) {
        GameObject& walker = world.CreateObject("walker");
        walker.transform().SetPosition({(i % 5) * 3.0f - 6.0f, 0.0f, (i / 5) * 3.0f - 6.0f});
        auto& controller = walker.AddComponent<CharacterController>();
        controller.SetRadius(0.35f);
        controller.SetHeight(1.6f);
        controller.SetCenter({0, 0.8f, 0});
        walker.AddComponent<CircleWalker>(0.25f * static_cast<float>(i));
    }
    for (int i = 0; i < 40; ++i) {
        GameObject& ball = world.CreateObject("ball");
        const Vec3 top{(i % 8) * 2.2f - 8.0f, 4.0f + 0.3f * static_cast<float>(i % 5),
                       (i / 8) * 3.0f - 7.0f};
        ball.transform().SetPosition(top);
        ball.AddComponent<SphereCollider>().SetRadius(0.3f);
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<Dropper>(top);
    }
    world.CreateObject("rays").AddComponent<RayCaster>();
}

// Argument: 1 = queries sync moved colliders first (the default), 0 = they do not.
void BM_ArenaStep(benchmark::State& state) {
    Physics::autoSyncTransforms = state.range(0) != 0;
    Engine engine;
    BuildArena(engine);
    for (int i = 0; i < 100; ++i)
        engine.Frame(kStep);  // warm up: spheres in flight, walkers on the floor
    auto& physics = *PhysicsWorld::Of(engine);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    const std::uint64_t stepsBefore = physics.stepCount();
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kStep);
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    const std::uint64_t steps = physics.stepCount() - stepsBefore;
    const std::uint64_t allocated = bench::AllocationCount() - allocationsBefore;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us_per_step"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
    state.counters["steps_per_frame"] =
        static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] =
        steps == 0 ? 0.0 : static_cast<double>(allocated) / static_cast<double>(steps);
    Physics::autoSyncTransforms = true;
}
BENCHMARK(BM_ArenaStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
