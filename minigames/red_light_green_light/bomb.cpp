/*
 * Turns a press on the bomb into a blast. Update tests the pointer with a ray and either calls
 * startExplosion or hands the blast to the pool that Start looked up. startExplosion replays the
 * particle effects, sorts the colliders in range into plain bodies and ragdolls, and only then
 * applies forces, so no sight line is tested in a scene the blast has already disturbed.
 */
#include "minigames/red_light_green_light/bomb.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/ragdoll_explosion_pool.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"

namespace game {
namespace {

// World centre of a collider's shape.
engine::Vec3 CentreOf(const engine::Collider& collider) {
    return collider.transform().TransformPoint(collider.center());
}

}  // namespace

// The push points away from the centre with some lift added, and its length is force times
// falloff. With the centre at the origin, a ragdoll at (5, 0, 0), radius 10 and force 8, falloff
// is 0.5 and the lift is 2, so (5, 2, 0) is normalised and scaled to length 4, about (3.7, 1.5,
// 0).
engine::Vec3 Bomb::RagdollHitForce(engine::Vec3 centre, engine::Vec3 ragdollPosition,
                                   float blastRadius, float force) {
    const float distance = glm::length(ragdollPosition - centre);
    // A radius of zero or less counts as the edge of the blast, which avoids the division and
    // gives the minimum falloff of 0.25.
    const float reach = blastRadius > 0.0f ? std::min(1.0f, distance / blastRadius) : 1.0f;
    const float falloff = std::max(1.0f - reach, 0.25f);
    engine::Vec3 direction =
        (ragdollPosition - centre) + engine::Vector3::up * (falloff * force * 0.5f);
    const float length = glm::length(direction);
    // The direction can be zero, for instance with no force and the ragdoll exactly at the centre;
    // straight up then replaces a division by zero.
    direction = length > 0.0f ? direction / length : engine::Vector3::up;
    return direction * (falloff * force);
}

void Bomb::Start() {
    // A pool or body assigned beforehand is kept; the lookup only fills empty references.
    if (!pool) {
        if (auto* found = world().FindObjectOfType<engine::RagdollExplosionPool>()) {
            pool = engine::Ref<engine::RagdollExplosionPool>(found);
        } else {
            engine::Log::Warning("Bomb: the scene has no RagdollExplosionPool");
        }
    }
    if (!body) {
        if (auto* own = GetComponent<engine::Rigidbody>()) {
            body = engine::Ref<engine::Rigidbody>(own);
        } else {
            engine::Log::Warning("Cannot find Rigidbody component.");
        }
    }
}

bool Bomb::UnderPointer(engine::Vec2 screenPoint) const {
    const engine::Rigidbody* own = body.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (own == nullptr || camera == nullptr) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    const auto hit = engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity,
                                              engine::Physics::kAllLayers);
    // Comparing bodies rather than colliders lets a hit on any of the bomb's shapes count, while
    // an object in front of the bomb takes the ray and blocks the press.
    return hit && hit->rigidbody == own;
}

void Bomb::Update() {
    if (engine::Input::GetMouseButtonDown(0) && UnderPointer(engine::Input::mousePosition())) {
        startExplosion(radius, 1.0f, power);
    }
    if (engine::Input::GetMouseButtonDown(1)) {
        engine::RagdollExplosionPool* blasts = pool.Get();
        if (blasts == nullptr) {
            engine::Log::Error("Bomb: no RagdollExplosionPool in the scene");
        } else if (UnderPointer(engine::Input::mousePosition())) {
            // Counted here because this path does not go through startExplosion, which does its
            // own counting.
            ++explosions;
            blasts->Explode(transform().position(), power, radius, 1.0f);
        }
    }
}

void Bomb::startExplosion(float blastRadius, float multiplier, float force) {
    ++explosions;
    const engine::Vec3 centre = transform().position();

    // The blast's particle effects, lasting longer for a stronger blast.
    std::vector<engine::ParticleSystem*> effects;
    gameObject().GetComponentsInChildren<engine::ParticleSystem>(effects, true);
    for (engine::ParticleSystem* effect : effects) {
        // The factor is 1 for the multiplier of 1 that Update passes, and would be 2 for a
        // multiplier of 3.
        effect->startLifetime *= 0.5f * (1.0f + multiplier);
        effect->Stop(true);
        effect->Play();
    }

    const engine::Rigidbody* own = body.Get();
    std::vector<engine::Rigidbody*> bodies;
    // The ragdoll's own bone bodies are not seen by queries, so a ragdoll is reached through
    // its character's collider and is hit as a whole (no particular part).
    std::vector<engine::Ragdoll*> ragdolls;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(
             centre, blastRadius, explosionMask, engine::QueryTriggerInteraction::Ignore)) {
        engine::Rigidbody* target = collider->attachedRigidbody();
        // Colliders without a body, such as fixed scenery, cannot be thrown, and the bomb does not
        // push itself.
        if (target == nullptr || target == own) continue;
        // Only what the blast reaches first: a wall in between shields it.
        const auto line = engine::Physics::Linecast(centre, CentreOf(*collider), explosionMask,
                                                    engine::QueryTriggerInteraction::Ignore);
        // A clear line passes, and so does one that first meets another collider of the same body,
        // so a target's own parts do not shield it.
        if (line && line->collider != collider && line->rigidbody != target) continue;
        // A character with a ragdoll goes limp instead of sliding as a whole.
        if (auto* ragdoll = collider->gameObject().GetComponentInChildren<engine::Ragdoll>()) {
            // One character may own several colliders in range; the search makes sure it is hit
            // once.
            if (std::find(ragdolls.begin(), ragdolls.end(), ragdoll) == ragdolls.end()) {
                ragdolls.push_back(ragdoll);
            }
            continue;
        }
        // Without this check a body with three colliders in range would get the impulse three
        // times.
        if (std::find(bodies.begin(), bodies.end(), target) == bodies.end())
            bodies.push_back(target);
    }

    for (engine::Rigidbody* target : bodies) {
        target->AddExplosionForce(multiplier * force, centre, blastRadius, multiplier,
                                  engine::ForceMode::Impulse);
    }
    for (engine::Ragdoll* ragdoll : ragdolls) {
        if (ragdoll->bones().empty()) continue;
        // The multiplier is left out here: a ragdoll's hit depends on force and distance alone.
        const engine::Vec3 hit =
            RagdollHitForce(centre, ragdoll->transform().position(), blastRadius, force);
        ragdoll->StartRagdoll(nullptr, hit, hit * 0.5f);
    }
}

}  // namespace game
