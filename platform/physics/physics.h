#pragma once
// Scene queries against the current engine's physics world: rays, line casts, sphere casts and
// sphere overlaps. With no physics world installed they find nothing.
//
// Rays hit trigger colliders unless told not to (QueryTriggerInteraction::Ignore, or
// Physics::queriesHitTriggers = false with UseGlobal). Layer masks test the layer of the
// collider's own object. A ray that starts inside a shape does not hit that shape.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layer_mask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null for a static collider
    Transform* transform = nullptr;  // the collider's Transform
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr std::uint32_t kDefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
inline constexpr std::uint32_t kAllLayers = LayerMask::kEverything;
using QTI = QueryTriggerInteraction;

// Whether queries with UseGlobal hit triggers.
inline bool queriesHitTriggers = true;
// Whether each query first brings static and trigger colliders to their Transforms' poses (so
// it sees what game code moved since the last step). Off, queries see the poses of the last
// step until SyncTransforms is called: cheaper with hundreds of static colliders.
inline bool autoSyncTransforms = true;
void SyncTransforms();

// The nearest hit along the ray.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kDefaultRaycastLayers,
                                  QTI triggers = QTI::UseGlobal);
// Every hit along the ray, nearest first (one per collider).
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                   std::uint32_t layerMask = kDefaultRaycastLayers,
                                   QTI triggers = QTI::UseGlobal);
// The nearest hits into `results`; returns how many were written.
int RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results,
                    float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                    QTI triggers = QTI::UseGlobal);
// The nearest hit on the segment from `start` to `end`.
std::optional<RaycastHit> Linecast(Vec3 start, Vec3 end,
                                   std::uint32_t layerMask = kDefaultRaycastLayers,
                                   QTI triggers = QTI::UseGlobal);
// The nearest hit of a sphere swept along the ray.
std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                     float maxDistance = kInfinity,
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     QTI triggers = QTI::UseGlobal);

// Colliders whose shapes touch the sphere, in creation order.
std::vector<Collider*> OverlapSphere(Vec3 centre, float radius,
                                     std::uint32_t layerMask = kAllLayers,
                                     QTI triggers = QTI::UseGlobal);
// The same into `results` (the first results.size() of them); returns how many were written.
int OverlapSphereNonAlloc(Vec3 centre, float radius, std::span<Collider*> results,
                          std::uint32_t layerMask = kAllLayers, QTI triggers = QTI::UseGlobal);
bool CheckSphere(Vec3 centre, float radius, std::uint32_t layerMask = kAllLayers,
                 QTI triggers = QTI::UseGlobal);

// The current physics world's gravity ((0,-9.81,0) when there is none).
Vec3 gravity();
void SetGravity(Vec3 gravity);

}  // namespace Physics
}  // namespace engine
