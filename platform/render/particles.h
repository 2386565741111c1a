#pragma once
// Billboard particles: bursts and a steady rate, lifetime, start speed in a cone around the
// object's up, size and colour over life, gravity. Simulated every frame in the AfterUpdate
// phase in game time (headless too); drawn by the renderer as camera-facing quads.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace engine {

class Texture;

class ParticleSystem : public Behaviour {
  public:
    ParticleSystem();
    ~ParticleSystem() override;

    // --- settings
    bool loop = true;
    bool playOnAwake = true;
    float duration = 1.0f;       // seconds of emission per cycle
    float emissionRate = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // emitted at once when a cycle starts
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 2.0f;     // units per second
    float spreadAngle = 25.0f;   // degrees of the emission cone around transform().up()
    float startSize = 0.3f;      // world units
    float endSize = 0.3f;
    Vec4 startColor{1, 1, 1, 1};  // colour over life runs from startColor to endColor
    Vec4 endColor{1, 1, 1, 0};
    Vec3 gravity{0, 0, 0};  // acceleration, units/s² (e.g. {0, -9.81f, 0})
    int maxParticles = 256;
    std::shared_ptr<const Texture> texture;  // default: a soft round dot
    // Called once each time the system comes to rest: emission over and no particle left.
    std::function<void()> onStopped;

    // --- control
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Vec4 ColorOf(const Particle& p) const;

    // Advances the simulation; called by the particle subsystem each frame.
    void Simulate(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SpawnOne();
    void FinishIfDone();

    std::vector<Particle> particles_;
    Rng rng_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    int registrySlot_ = -1;
};

// Steps every enabled ParticleSystem in the AfterUpdate phase. Made by the first
// ParticleSystem that wakes, so scenes need not set it up.
class ParticleSimulation : public Subsystem {
  public:
    explicit ParticleSimulation(Engine& engine);
    ~ParticleSimulation() override;

  private:
    Engine& engine_;
    HookId hook_;
};

}  // namespace engine
