/*
 * Applies one-off blasts to limp ragdolls and rigidbodies, and tracks how long each blast's effect
 * lasts. Explode claims a slot, pushes everything within reach at once, then calls onExplode.
 * Later Update calls only count the slot's time down until it is free again.
 */
#include "platform/physics/ragdoll_explosion_pool.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigidbody.h"

namespace engine {

// At least one slot must exist, because Explode falls back to slot 0 without checking. The overlap
// buffer is sized once and reused by each blast.
RagdollExplosionPool::RagdollExplosionPool(int capacity)
    : slots_(static_cast<std::size_t>(std::max(capacity, 1))), overlaps_(64) {}

int RagdollExplosionPool::busyCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const RagdollExplosion& e) { return e.busy; }));
}

int RagdollExplosionPool::Explode(Vec3 centre, float force, float radius, float multiplier,
                                  float upwardsModifier) {
    // A free slot, or else the one closest to finishing.
    int slot = 0;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        if (!slots_[i].busy) {
            slot = i;
            break;
        }
        // Reached only while the slots so far are busy: with 0.4, 0.2 and 0.7 seconds left, slot 1
        // is taken and its effect cut short.
        if (slots_[i].secondsLeft < slots_[slot].secondsLeft) slot = i;
    }
    RagdollExplosion& e = slots_[slot];
    // The stored force already includes the multiplier, so the pushes below use e.force as it is.
    e = {centre, force * multiplier, radius, effectSeconds, true};

    if (PhysicsWorld* physics = PhysicsWorld::Of(world().engine())) {
        // Copy: a ragdoll's callbacks could change the list.
        for (Ragdoll* ragdoll : std::vector<Ragdoll*>(physics->limpRagdolls().begin(),
                                                      physics->limpRagdolls().end())) {
            ragdoll->AddExplosionForce(e.force, centre, radius, upwardsModifier);
        }
        if (pushRigidbodies) {
            const int n = Physics::OverlapSphereNonAlloc(centre, radius, overlaps_);
            for (int i = 0; i < n; ++i) {
                Rigidbody* body = overlaps_[i]->attachedRigidbody();
                // Each body once, even when several of its colliders are in range.
                bool seen = false;
                for (int k = 0; k < i && !seen; ++k)
                    seen = overlaps_[k]->attachedRigidbody() == body;
                if (body != nullptr && !seen) {
                    body->AddExplosionForce(e.force, centre, radius, upwardsModifier,
                                            ForceMode::Impulse);
                }
            }
        }
    }
    if (onExplode) onExplode(e);
    return slot;
}

void RagdollExplosionPool::Update() {
    const float dt = world().engine().clock().deltaTime();
    for (RagdollExplosion& e : slots_) {
        if (!e.busy) continue;
        e.secondsLeft -= dt;
        // With effectSeconds at 1 and steps of 0.25, the fourth update reaches 0 and frees the
        // slot.
        if (e.secondsLeft <= 0.0f) e.busy = false;
    }
}

}  // namespace engine
