/*
 * Keeps a collider registered with the physics world while it is enabled. Join builds the shape at
 * the current world scale, then either attaches it to a Rigidbody or gives it a collision object
 * of its own, and Leave undoes whichever was done. Setting changes go through Refresh, which does
 * both in turn. A non-null physics_ marks the collider as registered, so repeated joins and leaves
 * do nothing.
 */
#include "platform/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

std::uint64_t NextColliderOrder() {
    static std::uint64_t next = 1;
    return next++;
}

// The nearest body up the hierarchy that is in the simulation.
Rigidbody* NearestBody(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        // The search ends at the first Rigidbody found, even a disabled one; the collider then
        // counts as having no body instead of joining one higher up.
        if (auto* body = t->gameObject().GetComponent<Rigidbody>()) {
            return body->isActiveAndEnabled() ? body : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

Collider::Collider() : order_(NextColliderOrder()) {}

Collider::~Collider() {
    Leave();
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Refresh();
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    Refresh();
}

void Collider::ShapeChanged() {
    Refresh();
}

void Collider::OnEnable() {
    Join();
}

void Collider::OnDisable() {
    Leave();
}

void Collider::Refresh() {
    // Must be read before Leave, which clears physics_.
    const bool joined = physics_ != nullptr;
    Leave(false);
    // A collider that could not join before (an empty mesh, say) may be able to now.
    if (joined || (IsAwake() && isActiveAndEnabled())) Join();
}

void Collider::ShapePose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    position = t.TransformPoint(center_);
    rotation = IsCharacterMover() ? kIdentityRotation : t.rotation();
}

void Collider::Join() {
    if (physics_ != nullptr) return;
    PhysicsWorld* physics = PhysicsWorld::Of(world().engine());
    if (physics == nullptr) {
        Log::Warning("Collider on '{}': no PhysicsWorld is installed; it is ignored", name());
        return;
    }
    physics_ = physics;
    shapeScale_ = transform().lossyScale();
    shape_ = MakeShape(shapeScale_);
    // Resetting physics_ keeps the collider marked as unregistered, so a later Refresh can try
    // again.
    if (!shape_) {
        physics_ = nullptr;
        return;
    }
    shape_->setUserPointer(this);
    body_ = IsCharacterMover() ? nullptr : NearestBody(gameObject());
    if (body_ != nullptr && !isTrigger_) {
        body_->Attach(*this);
        return;
    }
    // A trigger on a body gets its own object but keeps body_, which lets the contact tracker skip
    // overlaps with that same body.
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape_.get());
    int flags = 0;
    if (isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= (body_ != nullptr || IsCharacterMover()) ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                      : btCollisionObject::CF_STATIC_OBJECT;
    object_->setCollisionFlags(flags);
    // Kinematic objects are moved from outside the solver, so they must not fall asleep.
    if (flags & btCollisionObject::CF_KINEMATIC_OBJECT) {
        object_->setActivationState(DISABLE_DEACTIVATION);
    }
    object_->setUserIndex(static_cast<int>(PhysicsOwnerKind::Collider));
    object_->setUserPointer(this);
    physics_->AddOwnObject(*this);
}

void Collider::Leave(bool forgetPairs) {
    if (physics_ == nullptr) return;
    if (object_) {
        physics_->RemoveOwnObject(*this);
        object_.reset();
    } else if (body_ != nullptr) {
        body_->Detach(*this);
    }
    if (forgetPairs) physics_->ForgetCollider(*this);
    body_ = nullptr;
    // Freed only after the object or body that used the shape has let go of it.
    shape_.reset();
    physics_ = nullptr;
}

}  // namespace engine
