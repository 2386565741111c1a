/*
 * Answers ray, sphere sweep and sphere overlap queries by running Bullet's tests with collectors
 * that filter hits by trigger setting and layer. Each query fetches the current world, syncing
 * moved colliders first if that is switched on, and Bullet then calls the collector back for each
 * candidate hit. The collectors map a Bullet object back to its Collider through
 * PhysicsWorld::ColliderOf. Some queries gather into shared scratch vectors and copy the results
 * out before returning.
 */
#include "platform/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::Physics {

using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

// Rays longer than this are cut short: Bullet loses precision on huge segments.
constexpr float kLongestRay = 100000.0f;

// An explicit Collide or Ignore wins; the global switch is read only for UseGlobal.
bool HitsTriggers(QTI triggers) {
    return triggers == QTI::Collide || (triggers == QTI::UseGlobal && queriesHitTriggers);
}

// The user index says what kind of owner an object has, and objects of other kinds are passed over
// before any shape test. This works on whole objects, so the collectors check isTrigger again once
// the exact collider is known.
bool IsQueryable(const btCollisionObject* object, bool hitTriggers) {
    const auto kind = static_cast<PhysicsOwnerKind>(object->getUserIndex());
    if (kind != PhysicsOwnerKind::Collider && kind != PhysicsOwnerKind::Rigidbody) return false;
    return hitTriggers || object->hasContactResponse();
}

bool InMask(const Collider& c, std::uint32_t mask) {
    const int layer = c.gameObject().layer();
    // The range test must come before the shift, because shifting a 32-bit value by a negative
    // amount or by 32 or more is undefined. With mask 5, layer 2 passes (5 & 4 = 4) and layer 1
    // does not (5 & 2 = 0).
    return layer >= 0 && layer < LayerMask::kLayerCount && (mask & (1u << layer)) != 0;
}

// The physics world with its static objects brought up to date, or null.
PhysicsWorld* ReadyWorld() {
    PhysicsWorld* physics = PhysicsWorld::Current();
    // This also applies pending layer filter changes, so even a query can update the Bullet world.
    if (physics != nullptr && autoSyncTransforms) physics->SyncStaticObjects();
    return physics;
}

// Gathers ray hits: only the nearest, or the nearest per collider.
class RayCollector : public btCollisionWorld::RayResultCallback {
  public:
    RayCollector(Vec3 from, Vec3 to, float length, std::uint32_t mask, bool hitTriggers,
                 bool nearestOnly, std::vector<RaycastHit>& out)
        : from_(from),
          to_(to),
          length_(length),
          mask_(mask),
          hitTriggers_(hitTriggers),
          nearestOnly_(nearestOnly),
          out_(out) {}

    // Replaces Bullet's own group and mask test. Triggers are registered with a collision mask of
    // 0, so the default test would reject them before the trigger setting was looked at.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsQueryable(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                           hitTriggers_);
    }

    // The returned fraction tells Bullet how far along the ray to keep looking. Rejected hits
    // return the current value unchanged, so a filtered collider does not hide one behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* object = r.m_collisionObject;
        // Without shape info the hit names no triangle or child, so -1 and 0 stand in. ColliderOf
        // uses the two values only for objects owned by a Rigidbody.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = PhysicsWorld::ColliderOf(object, part, index);
        if (c == nullptr || !InMask(*c, mask_)) return m_closestHitFraction;
        if (c->isTrigger() && !hitTriggers_) return m_closestHitFraction;
        // A normal given in the object's space only needs the rotation part of its transform to
        // reach world space.
        const btVector3 normal = normalInWorld
                                     ? r.m_hitNormalLocal
                                     : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const float fraction = r.m_hitFraction;
        // The fraction runs from 0 at the start to 1 at the end: 0.25 on a ray of length 20 is a
        // distance of 5.
        RaycastHit hit{Lerp(from_, to_, fraction), glm::normalize(ToVec3(normal)),
                       fraction * length_,         c,
                       c->attachedRigidbody(),     &c->transform()};
        if (nearestOnly_) {
            // No comparison is needed here: Bullet passes on only hits no farther than
            // m_closestHitFraction, which shrinks with each accepted hit, so the last one stored
            // is the nearest.
            out_.assign(1, hit);
            m_closestHitFraction = fraction;
            m_collisionObject = object;
            return fraction;
        }
        // A collider can report more than one hit, for example from several triangles of a mesh.
        // Only its nearest is kept, which gives one entry per collider.
        for (RaycastHit& seen : out_) {
            if (seen.collider == c) {
                if (hit.distance < seen.distance) seen = hit;
                return m_closestHitFraction;
            }
        }
        out_.push_back(hit);
        m_collisionObject = object;
        return m_closestHitFraction;  // stays 1: keep collecting
    }

  private:
    Vec3 from_, to_;
    float length_;
    std::uint32_t mask_;
    bool hitTriggers_;
    bool nearestOnly_;
    // Owned by the caller and must outlive the collector; it is expected to be empty at the start.
    std::vector<RaycastHit>& out_;
};

// Gathers the colliders touching an overlap probe.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(const btCollisionObject& probe, std::uint32_t mask, bool hitTriggers,
                     std::vector<Collider*>& out)
        : probe_(probe), mask_(mask), hitTriggers_(hitTriggers), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsQueryable(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                           hitTriggers_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int part0,
                             int index0, const btCollisionObjectWrapper* w1, int part1,
                             int index1) override {
        // A positive distance is a gap between the shapes, not a touch. Exactly 0 still counts.
        if (point.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either of the two objects, so it is recognised by address
        // and the collider is taken from the other side.
        const bool probeFirst = w0->getCollisionObject() == &probe_;
        Collider* c = probeFirst
                          ? PhysicsWorld::ColliderOf(w1->getCollisionObject(), part1, index1)
                          : PhysicsWorld::ColliderOf(w0->getCollisionObject(), part0, index0);
        if (c == nullptr || !InMask(*c, mask_)) return 0;
        if (c->isTrigger() && !hitTriggers_) return 0;
        // One collider can yield several contact points, so it is added only the first time.
        if (std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
        return 0;
    }

  private:
    const btCollisionObject& probe_;
    std::uint32_t mask_;
    bool hitTriggers_;
    std::vector<Collider*>& out_;
};

// Keeps the first collider a swept sphere meets. The base class records the fraction, point and
// normal; this class adds the filtering and remembers which collider was hit.
class SweepCollector : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    SweepCollector(Vec3 from, Vec3 to, std::uint32_t mask, bool hitTriggers)
        : ClosestConvexResultCallback(ToBt(from), ToBt(to)),
          mask_(mask),
          hitTriggers_(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsQueryable(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                           hitTriggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, part, index);
        // Returning before the base class runs leaves the closest fraction as it was, so the sweep
        // carries on past colliders that are filtered out.
        if (c == nullptr || !InMask(*c, mask_)) return m_closestHitFraction;
        if (c->isTrigger() && !hitTriggers_) return m_closestHitFraction;
        // The base class stores only the Bullet object, which may be a body with several
        // colliders, so the exact one is saved here. Later accepted hits are nearer and overwrite
        // it.
        hitCollider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

    Collider* hitCollider = nullptr;

  private:
    std::uint32_t mask_;
    bool hitTriggers_;
};

// Keeps its capacity between queries to avoid repeated allocation. Raycast and RaycastNonAlloc
// share it, so its contents last only until the next of those calls.
std::vector<RaycastHit>& RayScratch() {
    static std::vector<RaycastHit> scratch;
    return scratch;
}

// Shared in the same way by OverlapSphereNonAlloc and CheckSphere.
std::vector<Collider*>& OverlapScratch() {
    static std::vector<Collider*> scratch;
    return scratch;
}

// Casts into `out`; false when there is nothing to cast against.
bool Cast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask, QTI triggers,
          bool nearestOnly, std::vector<RaycastHit>& out) {
    // Cleared before any early return, so callers that ignore the result still see an empty list
    // rather than the last query's hits.
    out.clear();
    const float dirLength = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected too: every ordered comparison with
    // NaN is false.
    if (!(dirLength > 1e-8f) || !(maxDistance > 0.0f)) return false;
    PhysicsWorld* physics = ReadyWorld();
    if (physics == nullptr) return false;
    // The default distance is infinity, and infinity times a zero direction component would be
    // NaN; the cap keeps the end point finite.
    const float length = std::min(maxDistance, kLongestRay);
    // The direction need not be unit length: (0, 0, 2) with a length of 50 ends 50 units along z,
    // not 100.
    const Vec3 to = origin + direction / dirLength * length;
    RayCollector collector(origin, to, length, mask, HitsTriggers(triggers), nearestOnly, out);
    physics->bullet().rayTest(ToBt(origin), ToBt(to), collector);
    if (!nearestOnly) {
        // Bullet reports hits in the order it visits objects, so they are sorted by distance here;
        // equal distances keep the order they were found in.
        std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
            return a.distance < b.distance;
        });
    }
    return !out.empty();
}

void Overlap(Vec3 centre, float radius, std::uint32_t mask, QTI triggers,
             std::vector<Collider*>& out) {
    out.clear();
    PhysicsWorld* physics = ReadyWorld();
    // Rejects negative and NaN radii. A radius of 0 is allowed, and SphereProbe raises it to
    // 0.0001.
    if (physics == nullptr || !(radius >= 0.0f)) return;
    btCollisionObject& probe = physics->SphereProbe(centre, radius);
    OverlapCollector collector(probe, mask, HitsTriggers(triggers), out);
    physics->bullet().contactTest(&probe, collector);
    // Creation order does not depend on how Bullet walks its tree, so the list, and what a short
    // result span keeps of it, stays repeatable.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->creationOrder() < b->creationOrder();
    });
}

}  // namespace

std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                  std::uint32_t layerMask, QTI triggers) {
    auto& hits = RayScratch();
    if (!Cast(origin, direction, maxDistance, layerMask, triggers, true, hits)) return {};
    // Cast returns true only when the list has an entry, so front() is valid.
    return hits.front();
}

std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                   std::uint32_t layerMask, QTI triggers) {
    std::vector<RaycastHit> hits;
    Cast(origin, direction, maxDistance, layerMask, triggers, false, hits);
    return hits;
}

int RaycastNonAlloc(Vec3 origin, Vec3 direction, std::span<RaycastHit> results, float maxDistance,
                    std::uint32_t layerMask, QTI triggers) {
    auto& hits = RayScratch();
    Cast(origin, direction, maxDistance, layerMask, triggers, false, hits);
    // All hits are gathered and sorted before the cut, so 5 hits and room for 3 give the 3 nearest
    // and a return value of 3. An empty span gives 0.
    const std::size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::optional<RaycastHit> Linecast(Vec3 start, Vec3 end, std::uint32_t layerMask, QTI triggers) {
    const float length = glm::length(end - start);
    if (!(length > 1e-8f)) return {};
    // Cast normalises the difference, and the length stops the ray at the end point: (0,0,0) to
    // (0,3,4) casts 5 units.
    return Raycast(start, end - start, length, layerMask, triggers);
}

std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                     std::uint32_t layerMask, QTI triggers) {
    const float dirLength = glm::length(direction);
    if (!(dirLength > 1e-8f) || !(maxDistance > 0.0f)) return {};
    PhysicsWorld* physics = ReadyWorld();
    if (physics == nullptr) return {};
    const float length = std::min(maxDistance, kLongestRay);
    const Vec3 to = origin + direction / dirLength * length;
    // Keeps a zero or negative radius from making a degenerate sphere.
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCollector collector(origin, to, layerMask, HitsTriggers(triggers));
    physics->bullet().convexSweepTest(
        &sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)),
        btTransform(btQuaternion::getIdentity(), ToBt(to)), collector);
    if (!collector.hasHit() || collector.hitCollider == nullptr) return {};
    Collider* c = collector.hitCollider;
    // The distance is how far the sphere's centre travelled before touching, not the distance from
    // the origin to the hit point. A fraction of 0.5 on a length of 10 gives 5.
    return RaycastHit{ToVec3(collector.m_hitPointWorld),
                      glm::normalize(ToVec3(collector.m_hitNormalWorld)),
                      collector.m_closestHitFraction * length,
                      c,
                      c->attachedRigidbody(),
                      &c->transform()};
}

std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                                     QTI triggers) {
    std::vector<Collider*> found;
    Overlap(centre, radius, layerMask, triggers, found);
    return found;
}

int OverlapSphereNonAlloc(Vec3 centre, float radius, std::span<Collider*> results,
                          std::uint32_t layerMask, QTI triggers) {
    auto& found = OverlapScratch();
    Overlap(centre, radius, layerMask, triggers, found);
    // When the span is too small, the colliders created first are kept, not the nearest ones.
    const std::size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

bool CheckSphere(Vec3 centre, float radius, std::uint32_t layerMask, QTI triggers) {
    auto& found = OverlapScratch();
    Overlap(centre, radius, layerMask, triggers, found);
    return !found.empty();
}

// Needed before a query when autoSyncTransforms is off and objects have moved since the last step.
void SyncTransforms() {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->SyncStaticObjects();
}

Vec3 gravity() {
    PhysicsWorld* physics = PhysicsWorld::Current();
    return physics != nullptr ? physics->gravity() : Vec3(0, -9.81f, 0);
}

// Without a physics world the value is not stored, and gravity() goes on returning the default.
void SetGravity(Vec3 gravity) {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->SetGravity(gravity);
}

}  // namespace engine::Physics
