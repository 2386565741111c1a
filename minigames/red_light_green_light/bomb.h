#pragma once
// A bomb the player can tap: it throws the bodies and ragdolls around it. A tap (mouse button 0)
// on its body explodes it at once; a secondary click (mouse button 1) on it hands the blast to
// the scene's explosion pool instead.

#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace engine {
class RagdollExplosionPool;
class Rigidbody;
}  // namespace engine

namespace game {

class Bomb : public engine::Behaviour {
  public:
    float radius = 10.0f;
    float power = 8.0f;
    std::uint32_t explosionMask = engine::Physics::kAllLayers;
    // Found when the bomb starts (the scene's pool; the bomb's own body).
    engine::Ref<engine::RagdollExplosionPool> pool;
    engine::Ref<engine::Rigidbody> body;
    // How many blasts this bomb has set off (both kinds).
    int explosions = 0;

    // Throws what lies within `blastRadius` and in line of sight: plain bodies get an
    // explosion impulse of multiplier x force, ragdolls go limp with a hit force that falls
    // off with distance (never below a quarter).
    void startExplosion(float blastRadius, float multiplier, float force);

    // The hit force a ragdoll at `ragdollPosition` gets from a blast at `centre`.
    static engine::Vec3 RagdollHitForce(engine::Vec3 centre, engine::Vec3 ragdollPosition,
                                        float blastRadius, float force);

    void Start() override;
    void Update() override;

  private:
    // The ray through `screenPoint` from the main camera hits a collider of this bomb's body.
    bool UnderPointer(engine::Vec2 screenPoint) const;
};

}  // namespace game
