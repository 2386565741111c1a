/*
 * Wraps a Bullet rigid body as a component and keeps it in step with the object's Transform.
 * Setters store a value and then push it to Bullet through ApplyMassAndFlags or ApplyFilter, while
 * collider changes go through RebuildShape. Around a simulation step, BeforeStep carries Transform
 * edits and move targets into Bullet, and AfterStep carries the result back. The two share
 * writtenMatrix_, which is how a change made by game code is told apart from the body's own last
 * write. Angular velocities are in degrees here and in radians inside Bullet.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec3;

namespace {

// Bullet treats a mass of zero as static, so a dynamic body needs a mass above it.
constexpr float kMinimumMass = 1e-4f;

// Gives 0 for a frozen axis and 1 for a free one, so freezing only y yields (1, 0, 1).
btVector3 AxisFactor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                     RigidbodyConstraints z) {
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}

// Bullet scales velocity by (1 - damping)^dt each step; this gives 1 / (1 + drag·dt) instead.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag·dt) for d. With drag 1 and dt 0.5, d = 1 - 1.5^-2, about
    // 0.556, and one step then scales velocity by 0.444^0.5 = 0.667, which is 1 / 1.5.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

Vec3 Radians(Vec3 degrees) {
    return glm::radians(degrees);
}

}  // namespace

// The body starts on the placeholder sphere, as Bullet needs a shape before any collider attaches.
// It gets no motion state, since BeforeStep and AfterStep move the pose by hand. The body only
// borrows its shapes, so body_ is declared after them in the class and is destroyed first.
Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>()),
      placeholder_(std::make_unique<btSphereShape>(0.05f)) {
    btVector3 inertia(0, 0, 0);
    placeholder_->calculateLocalInertia(mass_, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, placeholder_.get(), inertia);
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(static_cast<int>(PhysicsOwnerKind::Rigidbody));
    // Leads from a Bullet object back to this component, so the Rigidbody must not change address.
    body_->setUserPointer(this);
    body_->setSleepingThresholds(0.1f, glm::radians(6.0f));
}

// Loops over a copy so that the iteration stays valid if Leave alters colliders_.
Rigidbody::~Rigidbody() {
    // Normally OnDisable has already let the colliders go; a body destroyed before it woke up
    // may still hold some.
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        c->body_ = nullptr;
        c->Leave(false);
    }
    if (physics_ != nullptr) physics_->RemoveBody(*this);
}

// --- settings ---------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    if (mass < kMinimumMass) {
        Log::Warning("Rigidbody on '{}': mass {} is too small; using {}", name(), mass,
                     kMinimumMass);
        mass = kMinimumMass;
    }
    mass_ = mass;
    ApplyMassAndFlags();
}

// Bullet sorts a body into its lists when it is added, so the body is taken out while its flags
// change. Adding it back gives it Bullet's default filter, which ApplyFilter then replaces. The
// all-zero matrix can't equal a real Transform matrix, whose last element is 1, so the next
// BeforeStep sees a move and copies the pose.
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    const bool inWorld = physics_ != nullptr && body_->isInWorld();
    if (inWorld) physics_->bullet().removeRigidBody(body_.get());
    ApplyMassAndFlags();
    if (inWorld) {
        physics_->bullet().addRigidBody(body_.get());
        ApplyFilter();
    }
    // A body that turns dynamic starts from the pose its Transform has now.
    writtenMatrix_ = Mat4(0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyMassAndFlags();
}

void Rigidbody::SetDetectCollisions(bool detect) {
    detectCollisions_ = detect;
    ApplyFilter();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyMassAndFlags();
}

// True only when all three rotation axes are frozen; one or two are not enough.
bool Rigidbody::freezeRotation() const {
    return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
           RigidbodyConstraints::FreezeRotation;
}

// Touches only the rotation bits, so frozen position axes stay frozen.
void Rigidbody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    // No real step length is negative, so this makes the next BeforeStep work the damping out
    // again.
    dampingStep_ = -1.0f;
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    dampingStep_ = -1.0f;
}

// Pushes mass, inertia, gravity and axis locks to Bullet together. Inertia is taken from the
// current shape, so this must run again after each shape change, as RebuildShape does.
void Rigidbody::ApplyMassAndFlags() {
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btCollisionShape* shape = body_->getCollisionShape();
    if (isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body_->setCollisionFlags(flags);
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body must not fall asleep, or it could stop affecting the bodies it touches.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
        // Bullet's ordinary activation calls do not leave DISABLE_DEACTIVATION, so a body that was
        // kinematic has to be forced out of it before activate can work.
        if (body_->getActivationState() == DISABLE_DEACTIVATION) {
            body_->forceActivationState(ACTIVE_TAG);
        }
        body_->activate(true);
    }
    body_->updateInertiaTensor();
    const bool falls = useGravity_ && !isKinematic_;
    // The flag stops Bullet from assigning the world's gravity when the body is added again. It
    // doesn't clear gravity set earlier, hence the explicit zero in the other branch.
    if (falls) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(physics_ != nullptr ? ToBt(physics_->gravity())
                                              : btVector3(0, -9.81f, 0));
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    using C = RigidbodyConstraints;
    body_->setLinearFactor(
        AxisFactor(constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body_->setAngularFactor(
        AxisFactor(constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
}

// Does nothing outside the world, so it has to run again after each addRigidBody. Layer 3 gives
// group bit 8; with detection off, both group and mask are 0 and match nothing.
void Rigidbody::ApplyFilter() {
    if (physics_ == nullptr || !body_->isInWorld()) return;
    const int layer = std::clamp(gameObject().layer(), 0, LayerMask::kLayerCount - 1);
    // Keeps the layer before clamping, because BeforeStep compares it with the raw value; a
    // clamped copy would make an out-of-range layer look changed at each step.
    syncedLayer_ = gameObject().layer();
    const std::uint32_t group = detectCollisions_ ? 1u << layer : 0u;
    const std::uint32_t mask = detectCollisions_ ? physics_->CollisionMaskOf(layer) : 0u;
    physics_->ApplyFilter(*body_, group, mask);
}

// --- shape ------------------------------------------------------------------------------------

void Rigidbody::Attach(Collider& collider) {
    collider.body_ = this;
    // The position in this list is also the child index in the compound, which ColliderAtChild
    // relies on.
    colliders_.push_back(&collider);
    RebuildShape();
}

// A collider that isn't attached is ignored. The collider's own body_ pointer is left as it is.
void Rigidbody::Detach(Collider& collider) {
    const auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    RebuildShape();
}

// Builds a new compound from colliders_ and swaps it in. The old compound is freed before the body
// receives the new one, so the body must be out of the world meanwhile.
void Rigidbody::RebuildShape() {
    const bool inWorld = physics_ != nullptr && body_->isInWorld();
    if (inWorld) physics_->bullet().removeRigidBody(body_.get());
    compound_ = std::make_unique<btCompoundShape>();
    const Transform& t = transform();
    // Children are placed relative to the body: with the body at (5, 0, 0) and unrotated, a
    // collider at (5, 1, 0) becomes a child at (0, 1, 0).
    const btTransform bodyInverse = ToBt(t.position(), t.rotation()).inverse();
    for (Collider* c : colliders_) {
        Vec3 p;
        Quat q;
        c->ShapePose(p, q);
        // The compound keeps a plain pointer to the collider's shape, so a collider must detach
        // before that shape is freed.
        compound_->addChildShape(bodyInverse * ToBt(p, q), c->shape_.get());
    }
    body_->setCollisionShape(colliders_.empty() ? static_cast<btCollisionShape*>(placeholder_.get())
                                                : compound_.get());
    ApplyMassAndFlags();
    if (inWorld) {
        physics_->bullet().addRigidBody(body_.get());
        ApplyFilter();
    }
}

// Maps a child index from a contact to its collider. Other part ids and indices out of range fall
// back to the first collider, and null comes back only when there are none.
Collider* Rigidbody::ColliderAtChild(int partId, int index) const {
    if (colliders_.empty()) return nullptr;
    if (partId == -1 && index >= 0 && index < static_cast<int>(colliders_.size())) {
        return colliders_[index];
    }
    return colliders_.front();
}

// --- lifecycle --------------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    PhysicsWorld* physics = PhysicsWorld::Of(world().engine());
    if (physics == nullptr) {
        Log::Warning("Rigidbody on '{}': no PhysicsWorld is installed; it is ignored", name());
        return;
    }
    // Set before ApplyMassAndFlags so that gravity comes from this world and not from the built-in
    // default.
    physics_ = physics;
    const Transform& t = transform();
    const btTransform pose = ToBt(t.position(), t.rotation());
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    // Records the starting pose as already known, so the first BeforeStep doesn't treat it as a
    // teleport.
    writtenMatrix_ = t.localToWorldMatrix();
    ApplyMassAndFlags();
    physics_->AddBody(*this);
    // Colliders that were static until now join this body.
    std::vector<Collider*> found;
    gameObject().GetComponentsInChildren<Collider>(found);
    for (Collider* c : found) {
        // Skips colliders that aren't in the world yet and those that already belong to this body.
        if (c->physics_ != nullptr && c->body_ != this) c->Refresh();
    }
}

void Rigidbody::OnDisable() {
    if (physics_ == nullptr) return;
    std::vector<Collider*> mine;
    gameObject().GetComponentsInChildren<Collider>(mine, true);
    // Drops colliders that belong to another body further down. The list is made before Leave
    // runs, while body_ still shows who owns them.
    std::erase_if(mine, [this](Collider* c) { return c->body_ != this; });
    for (Collider* c : mine)
        c->Leave();
    physics_->RemoveBody(*this);
    // Cleared before RebuildShape so that the rebuild doesn't try to use the world this body has
    // just left. With colliders_ empty, the body returns to its placeholder.
    physics_ = nullptr;
    colliders_.clear();
    RebuildShape();
    // The colliders stay in the world as static ones, unless they are going away too.
    for (Collider* c : mine) {
        if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyQueued()) c->Join();
    }
}

// --- motion -----------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
    return ToVec3(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    // Setting a velocity bypasses Bullet's axis factors, so they are applied here: (3, 4, 0) with
    // y frozen becomes (3, 0, 0).
    body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return glm::degrees(ToVec3(body_->getAngularVelocity()));
}

void Rigidbody::SetAngularVelocity(Vec3 degreesPerSecond) {
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(Radians(degreesPerSecond)) * body_->getAngularFactor());
    body_->activate(true);
}

float Rigidbody::speed() const {
    return body_->getLinearVelocity().length();
}

Vec3 Rigidbody::position() const {
    return ToVec3(body_->getWorldTransform().getOrigin());
}

Quat Rigidbody::rotation() const {
    return ToQuat(body_->getWorldTransform().getRotation());
}

// Kinematic bodies ignore forces; others are woken, since a sleeping body would not move.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division: an acceleration of 10 on mass 2
            // becomes a force of 20.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 f = ToBt(force);
    // Bullet expects the offset from the centre of mass, which here is the body's origin, along
    // world axes.
    const btVector3 arm = ToBt(position) - body_->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * mass_, arm);
            break;
    }
    body_->activate(true);
}

// The distance is measured to the body's origin, so a body whose collider reaches into the radius
// but whose origin lies outside gets no push. Falloff uses the true centre and only the direction
// uses the lowered one. With force 100, radius 10, centre (0, 0, 0), upwardsModifier 3 and a body
// at (4, 0, 0), falloff is 0.6, the direction is (0.8, 0.6, 0) and the push is (48, 36, 0).
void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vec3 at = position();
    const float distance = glm::length(at - centre);
    if (radius > 0.0f && distance > radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    Vec3 away = at - (centre - Vector3::up * upwardsModifier);
    const float length = glm::length(away);
    // A body right at the lowered centre has no direction to go, so it is pushed straight up.
    away = length > 1e-6f ? away / length : Vector3::up;
    AddForce(away * (force * falloff), mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() +
                                      ToBt(Radians(torque)) * body_->getAngularFactor());
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration; inverting the inverse tensor gives the
            // inertia in world axes.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * ToBt(Radians(torque)));
            break;
    }
    body_->activate(true);
}

// Only records the target. BeforeStep applies it and AfterStep clears it, so the last call before
// a step wins.
void Rigidbody::MovePosition(Vec3 position) {
    movePosition_ = position;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
    moveRotation_ = rotation;
    hasRotationTarget_ = true;
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    // Velocities are cleared so that the body doesn't resume its old motion when it wakes.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

// --- stepping ---------------------------------------------------------------------------------

void Rigidbody::BeforeStep(float dt) {
    if (gameObject().layer() != syncedLayer_) ApplyFilter();
    // Damping depends on the step length, so it is worked out again only when that or a drag value
    // changes.
    if (dt != dampingStep_) {
        body_->setDamping(BulletDamping(drag_, dt), BulletDamping(angularDrag_, dt));
        dampingStep_ = dt;
    }
    Transform& t = transform();
    const Mat4& matrix = t.localToWorldMatrix();
    // NaN never compares equal, so a broken matrix also counts as moved and reaches the check
    // below.
    const bool moved = matrix != writtenMatrix_;
    if (moved && !physics_detail::IsFinite(t.position())) {
        // A broken pose would poison the broadphase: keep the body where it was.
        if (!badPoseReported_) {
            Log::Error("Rigidbody on '{}' was moved to a non-finite position; it stays put",
                       name());
        }
        badPoseReported_ = true;
        return;
    }
    badPoseReported_ = false;
    if (isKinematic_) {
        // A Transform edit gives the base pose, and without one a MovePosition keeps the body's
        // current rotation. Explicit targets then override their own part.
        btTransform pose = moved || !hasMoveTarget_ ? ToBt(t.position(), t.rotation())
                                                    : body_->getWorldTransform();
        if (hasMoveTarget_) pose.setOrigin(ToBt(movePosition_));
        if (hasRotationTarget_) pose.setRotation(ToBt(moveRotation_));
        body_->setWorldTransform(pose);
        if (!hasMoveTarget_ && !hasRotationTarget_) writtenMatrix_ = matrix;
    } else if (moved || hasMoveTarget_ || hasRotationTarget_) {
        // Game code placed the body: teleport it, keeping its velocity.
        btTransform pose = ToBt(t.position(), t.rotation());
        if (hasMoveTarget_) pose.setOrigin(ToBt(movePosition_));
        if (hasRotationTarget_) pose.setRotation(ToBt(moveRotation_));
        body_->setWorldTransform(pose);
        // The interpolation pose is moved too, so that the jump isn't blended from the old place.
        body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
        writtenMatrix_ = matrix;
    }
    // Taken now because contacts change the velocity during the step.
    velocityBeforeStep_ = velocity();
}

void Rigidbody::AfterStep() {
    // Read before the flags are cleared, since the early returns depend on it.
    const bool placed = hasMoveTarget_ || hasRotationTarget_;
    hasMoveTarget_ = hasRotationTarget_ = false;
    if (isKinematic_ && !placed) return;
    // A sleeping body hasn't moved, so its Transform needn't be written.
    if (!isKinematic_ && !placed && !body_->isActive()) return;
    const btTransform& pose = body_->getWorldTransform();
    Transform& t = transform();
    t.SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
    // Read back from the Transform, not built from the Bullet pose, so that scale and rounding
    // match exactly and the next BeforeStep sees no move.
    writtenMatrix_ = t.localToWorldMatrix();
}

}  // namespace engine
