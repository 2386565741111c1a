/*
 * Moves an upright capsule with Bullet sweep queries instead of letting the simulation drive it.
 * Move runs Attempt once without climbing and, if a grounded mover met a side, again with a climb;
 * Attempt chains Slide calls up, across and down, and Slide repeats Sweep, bending the remaining
 * motion along each surface. These helpers are const and return trial positions, so a rejected
 * attempt leaves nothing behind; Move alone commits the result. The grounded state it stores
 * permits stepping in the next Move and clears SimpleMove's fall speed.
 */
#include "platform/physics/character_controller.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

// Each surface met uses up one round; motion still left after the fourth is dropped, which ends
// the bouncing in tight corners.
constexpr int kSlideIterations = 4;
constexpr float kSmallestMove = 1e-6f;

// What stops the mover: static and kinematic colliders, never triggers, dynamic bodies,
// ragdoll parts or the mover itself.
bool BlocksMover(const btBroadphaseProxy& proxy, const btCollisionObject& self,
                 std::uint32_t mask) {
    const auto* other = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    // Triggers drop out here, because Collider::Join gives them CF_NO_CONTACT_RESPONSE.
    if (other == &self || !other->hasContactResponse()) return false;
    if ((static_cast<std::uint32_t>(proxy.m_collisionFilterGroup) & mask) == 0) return false;
    // The user index says what type the user pointer holds, so the cast to Rigidbody is valid only
    // under its own case.
    switch (static_cast<PhysicsOwnerKind>(other->getUserIndex())) {
        case PhysicsOwnerKind::Collider:
            return true;
        case PhysicsOwnerKind::Rigidbody:
            return static_cast<const Rigidbody*>(other->getUserPointer())->isKinematic();
        default:
            return false;
    }
}

// The nearest blocking hit of the capsule, counting only surfaces the motion runs into.
class MoverSweep : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    // The two ends must differ, since the direction is normalized; Slide ensures this by stopping
    // at moves below kSmallestMove.
    MoverSweep(const btCollisionObject& self, std::uint32_t mask, btVector3 from, btVector3 to)
        : ClosestConvexResultCallback(from, to),
          self_(self),
          mask_(mask),
          direction_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BlocksMover(*proxy, self_, mask_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 normal =
            normalInWorld
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning the current closest fraction leaves the best hit as it was. A capsule gliding
        // along a flat floor has a dot product of 0, so the floor does not stop it at fraction 0.
        if (normal.dot(direction_) > -1e-4f) return m_closestHitFraction;  // moving away
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

  private:
    const btCollisionObject& self_;
    std::uint32_t mask_;
    btVector3 direction_;
};

class MoverRay : public btCollisionWorld::ClosestRayResultCallback {
  public:
    MoverRay(const btCollisionObject& self, std::uint32_t mask, btVector3 from, btVector3 to)
        : ClosestRayResultCallback(from, to), self_(self), mask_(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BlocksMover(*proxy, self_, mask_);
    }

  private:
    const btCollisionObject& self_;
    std::uint32_t mask_;
};

}  // namespace

// The fraction is the share of the motion covered before contact, and the normal points from the
// surface toward the capsule.
struct CharacterController::SweepHit {
    float fraction = 1.0f;
    Vec3 normal{0};
    Vec3 point{0};
};

// With the default height of 2 this puts the capsule's lowest point at the pivot: 1 - 0.5 * 2 = 0.
CharacterController::CharacterController() {
    SetCenter(Vec3(0, 1, 0));
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(Vec3 scale) const {
    return MakeCapsuleShape(radius_, height_, 1, scale);
}

// Takes the pivot as an argument so that trial positions can be tested before the Transform is
// written.
Vec3 CharacterController::CapsuleCentre(Vec3 pivot) const {
    return pivot + transform().TransformVector(center());
}

// Needs a joined controller, which Move checks. The hit is left untouched when the way is free.
bool CharacterController::Sweep(Vec3 from, Vec3 motion, SweepHit& hit) const {
    const btVector3 a = ToBt(CapsuleCentre(from));
    const btVector3 b = a + ToBt(motion);
    MoverSweep sweep(*object_, physics_->CollisionMaskOf(gameObject().layer()), a, b);
    const auto* capsule = static_cast<const btConvexShape*>(shape_.get());
    physics_->bullet().convexSweepTest(capsule, btTransform(btQuaternion::getIdentity(), a),
                                       btTransform(btQuaternion::getIdentity(), b), sweep);
    if (!sweep.hasHit()) return false;
    hit.fraction = sweep.m_closestHitFraction;
    hit.normal = glm::normalize(ToVec3(sweep.m_hitNormalWorld));
    hit.point = ToVec3(sweep.m_hitPointWorld);
    return true;
}

bool CharacterController::WalkableBelow(Vec3 contact, Vec3 pivot, float highestLedge) const {
    if (contact.y > highestLedge) return false;
    // A capsule meets a ledge's edge with a slanted normal; what counts is the face under the
    // edge, found by a short ray down just past the contact, away from the capsule's axis.
    Vec3 outward = contact - CapsuleCentre(pivot);
    outward.y = 0.0f;
    const float length = glm::length(outward);
    // A contact straight below the axis has no outward direction to probe.
    if (length < 1e-5f) return false;
    // The ray stands 0.01 beyond the contact and runs from 0.05 above it to 0.05 below.
    const Vec3 start = contact + outward / length * 0.01f + Vec3(0, 0.05f, 0);
    const btVector3 a = ToBt(start);
    const btVector3 b = ToBt(start - Vec3(0, 0.1f, 0));
    MoverRay ray(*object_, physics_->CollisionMaskOf(gameObject().layer()), a, b);
    physics_->bullet().rayTest(a, b, ray);
    return ray.hasHit() &&
           ray.m_hitNormalWorld.normalized().y() >= std::cos(glm::radians(slopeLimit));
}

// Flags are added to the caller's, so one set can gather the hits of several passes.
Vec3 CharacterController::Slide(Vec3 position, Vec3 motion, bool stopOnWalkable, float highestLedge,
                                CollisionFlags& flags) const {
    const float walkable = std::cos(glm::radians(slopeLimit));
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(motion);
        if (length < kSmallestMove) break;
        const Vec3 direction = motion / length;
        SweepHit hit;
        if (!Sweep(position, motion, hit)) {
            position += motion;
            break;
        }
        // Stops short by the skin: a motion of 1 hit at fraction 0.5 with a skin of 0.02 travels
        // 0.48 and leaves 0.52. A hit closer than the skin gives 0 rather than a step backward.
        const float travel = std::max(hit.fraction * length - skinWidth, 0.0f);
        position += direction * travel;
        const Vec3 n = hit.normal;
        // Only the downward pass asks about ledges, so in the across pass the same slanted edge
        // counts as a side, which is what makes Move try a step.
        const bool onLedge = stopOnWalkable && n.y > 0.0f && n.y < walkable &&
                             WalkableBelow(hit.point, position, highestLedge);
        if (n.y >= walkable || onLedge) {
            flags = flags | CollisionFlags::Below;
            // Without this stop the rest of the drop would be bent along the slope and a standing
            // mover would creep downhill.
            if (stopOnWalkable) break;
        } else if (n.y <= -0.7f) {
            flags = flags | CollisionFlags::Above;
        } else {
            flags = flags | CollisionFlags::Sides;
        }
        // Removes the part that runs into the surface. A rest of (1, 0) against a normal of (-0.6,
        // 0.8) becomes (0.64, 0.48), so the mover walks up the slope.
        Vec3 rest = direction * (length - travel);
        rest -= n * glm::dot(rest, n);
        // A wall or a too-steep slope must not lift the mover.
        if (n.y < walkable) rest.y = std::min(rest.y, std::max(motion.y, 0.0f));
        motion = rest;
    }
    return position;
}

Vec3 CharacterController::Attempt(Vec3 start, Vec3 motion, float climb,
                                  CollisionFlags& flags) const {
    // Ledges count as floor only up to the climb height above where the feet started.
    const float feet = CapsuleCentre(start).y - 0.5f * height_ * std::abs(shapeScale_.y);
    // With the feet at 0, a climb of 0.3 and a skin of 0.02, edges up to 0.32 count; with no
    // climb, only those up to 0.02.
    const float highestLedge = feet + climb + skinWidth;
    Vec3 position = start;
    // Up (by the motion's rise and the climb), across, then down again.
    const float rise = std::max(motion.y, 0.0f) + climb;
    if (rise > 0.0f) {
        // Kept apart so that a ceiling met merely by the climb is not reported when the motion
        // itself does not rise.
        CollisionFlags upFlags = CollisionFlags::None;
        position = Slide(position, Vec3(0, rise, 0), false, highestLedge, upFlags);
        if (motion.y > 0.0f) flags = flags | (upFlags & CollisionFlags::Above);
    }
    position = Slide(position, Vec3(motion.x, 0.0f, motion.z), false, highestLedge, flags);
    // Takes the climb back as well: a level motion with a climb of 0.3 and a skin of 0.02 feels
    // 0.34 downward.
    float drop = std::max(-motion.y, 0.0f) + climb;
    // Feel for the floor under a mover that is not going up, so standing still stays grounded.
    if (motion.y <= 0.0f) drop += 2.0f * skinWidth;
    if (drop > 0.0f) position = Slide(position, Vec3(0, -drop, 0), true, highestLedge, flags);
    return position;
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    if (!isActiveAndEnabled() || physics_ == nullptr || !object_) return CollisionFlags::None;
    Transform& t = transform();
    const Vec3 start = t.position();
    CollisionFlags flags = CollisionFlags::None;
    Vec3 position = Attempt(start, motion, 0.0f, flags);

    // Blocked while walking on the ground: try again stepping up, and keep that if it gets
    // farther and ends on a floor.
    const Vec3 across(motion.x, 0.0f, motion.z);
    const float acrossLength = glm::length(across);
    // Here grounded_ still holds the previous Move's result, so a mover in the air does not step
    // up.
    if (grounded_ && stepOffset > 0.0f && acrossLength > kSmallestMove &&
        HasAny(flags, CollisionFlags::Sides)) {
        CollisionFlags climbFlags = CollisionFlags::None;
        const Vec3 climbed = Attempt(start, motion, stepOffset, climbFlags);
        const Vec3 along = across / acrossLength;
        // Progress is compared along the wanted horizontal direction, so height gained does not
        // count, and the small margin lets a tie keep the plain attempt.
        if (HasAny(climbFlags, CollisionFlags::Below) &&
            glm::dot(climbed - start, along) > glm::dot(position - start, along) + 1e-4f) {
            position = climbed;
            flags = climbFlags;
        }
    }

    t.SetPosition(position);
    // Bullet's object and its broadphase box follow at once, so queries made before the next step
    // find the capsule in its new place.
    object_->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), ToBt(CapsuleCentre(position))));
    physics_->bullet().updateSingleAabb(object_.get());
    syncedMatrix_ = t.localToWorldMatrix();

    const float dt = world().engine().clock().deltaTime();
    // A frame of zero length reports no velocity instead of dividing by zero.
    velocity_ = dt > 0.0f ? (position - start) / dt : Vec3(0);
    grounded_ = HasAny(flags, CollisionFlags::Below);
    flags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(Vec3 speed) {
    if (!isActiveAndEnabled() || physics_ == nullptr) return false;
    const float dt = world().engine().clock().deltaTime();
    // A direct Move may have landed the mover since the last call, so speed gathered before that
    // is dropped before gravity is added.
    if (grounded_ && fallSpeed_ < 0.0f) fallSpeed_ = 0.0f;
    fallSpeed_ += physics_->gravity().y * dt;
    Move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (grounded_) fallSpeed_ = 0.0f;
    return grounded_;
}

}  // namespace engine
