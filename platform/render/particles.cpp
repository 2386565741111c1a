/*
 * Emits, moves and retires particles on the CPU. Enabled systems sit in a component registry, and
 * one hook per engine, installed by the first system to wake, steps them after each update. A step
 * ages and removes old particles, then emits new ones, then checks whether the system has come to
 * rest. Play, Stop and Simulate share the playing_ and emitting_ flags: a stopped system keeps
 * playing until its last particle dies.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/component_registry.h"

namespace engine {
namespace {

// Each system gets a different seed, in order of construction, so systems made together do not
// emit identical patterns.
std::uint64_t NextSeed() {
    static std::uint64_t counter = 0x9E3779B97F4A7C15ull;
    return ++counter;
}

}  // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) {}

ParticleSystem::~ParticleSystem() {
    ComponentRegistry<ParticleSystem>::Remove(registrySlot_);
}

void ParticleSystem::Awake() {
    Engine& engine = world().engine();
    if (!engine.Get<ParticleSimulation>()) engine.Emplace<ParticleSimulation>(engine);
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    ComponentRegistry<ParticleSystem>::Add(*this, registrySlot_);
}

void ParticleSystem::OnDisable() {
    ComponentRegistry<ParticleSystem>::Remove(registrySlot_);
}

// Particles still alive are kept; the cycle clock and the fractional emission start again from
// zero.
void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    // With no particle left, the system comes to rest at once and onStopped runs inside this call.
    FinishIfDone();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i)
        SpawnOne();
}

void ParticleSystem::SpawnOne() {
    const Transform& t = transform();
    // A direction inside the cone around up: pick the angle from the axis uniformly on the cap.
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    // Uniform in the cosine means uniform over the cap's area. At a spread of 90 degrees cosMax is
    // 0, so a random value of 0.5 gives cosTheta 0.5, which is 60 degrees from the axis.
    const float cosTheta = 1.0f - rng_.Value() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = rng_.Range(0.0f, 6.2831853f);
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    // The minimum lifetime keeps the division by lifetime in SizeOf and ColorOf defined.
    particles_.push_back(
        {t.position(), t.rotation() * local * startSpeed, 0.0f, std::max(1e-3f, startLifetime)});
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_) return;
    if (dt > 0.0f) {
        for (Particle& p : particles_) {
            p.age += dt;
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
        // Runs before emission, so dead particles free room under maxParticles for this step's new
        // ones.
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    if (emitting_) {
        cycleTime_ += dt;
        emitDebt_ += emissionRate * dt;
        // Carries the fraction between frames: at 10 per second and 0.0625 s steps the debt grows
        // by 0.625, so the second step reaches 1.25, emits one and keeps 0.25.
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= float(due);
        Emit(due);
        if (cycleTime_ >= duration) {
            if (loop) {
                cycleTime_ -= duration;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    if (!playing_ || emitting_ || !particles_.empty()) return;
    // Cleared before the callback, which may therefore call Play again. Nothing may touch members
    // after the callback.
    playing_ = false;
    if (onStopped) {
        // Copy first: the callback may destroy this component or replace the callback.
        auto callback = onStopped;
        callback();
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return startSize + (endSize - startSize) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return startColor + (endColor - startColor) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

ParticleSimulation::ParticleSimulation(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(FramePhase::AfterUpdate, [] {
        const float dt = Time::deltaTime();
        const auto& all = ComponentRegistry<ParticleSystem>::All();
        // Index loop: a stop callback may disable systems and shrink the list.
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i].item->Simulate(dt);
    });
}

ParticleSimulation::~ParticleSimulation() {
    engine_.RemoveHook(hook_);
}

}  // namespace engine
