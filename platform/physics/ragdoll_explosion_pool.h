#pragma once
// A few reusable explosions. Explode takes a free one (or the oldest when all are busy), pushes
// every limp ragdoll bone and, optionally, every Rigidbody within the radius, and keeps the
// slot busy for effectSeconds so that an effect (particles, sound) can play in it.

#include <functional>
#include <span>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {

class Collider;

struct RagdollExplosion {
    Vec3 centre{0};
    float force = 0;
    float radius = 0;
    float secondsLeft = 0;
    bool busy = false;
};

class RagdollExplosionPool : public Behaviour {
  public:
    explicit RagdollExplosionPool(int capacity = 4);

    // Returns the slot used; `force` is scaled by `multiplier`.
    int Explode(Vec3 centre, float force, float radius, float multiplier = 1.0f,
                float upwardsModifier = 0.0f);
    std::span<const RagdollExplosion> explosions() const { return slots_; }
    int busyCount() const;

    float effectSeconds = 1.0f;
    bool pushRigidbodies = true;
    // Called for each explosion, to start its effect.
    std::function<void(const RagdollExplosion&)> onExplode;

    void Update() override;

  private:
    std::vector<RagdollExplosion> slots_;
    std::vector<Collider*> overlaps_;
};

}  // namespace engine
