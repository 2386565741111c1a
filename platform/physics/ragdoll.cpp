/*
 * Moves a set of bones between animation, Bullet simulation and a timed blend back. SetBones
 * validates the list and sorts it parents first; StartRagdoll builds a body per bone from the
 * current pose and applies the hit. While limp, body poses flow to the bones through
 * WriteBonesFromBodies. BlendToAnimation takes a last pose, frees the bodies and leaves LateUpdate
 * to ease the bones. bones_, parts_ and the pose arrays share one index, and a non-null physics_
 * means the bodies exist.
 */
#include "platform/physics/ragdoll.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec3;

namespace {

// Sizes are floored at 1e-3 so that no part is flat. A box of size (0.1, 0.4, 0.1) at scale 1 has
// half extents (0.05, 0.2, 0.05) and a margin of min(0.02, 0.025) = 0.02.
std::unique_ptr<btCollisionShape> MakePartShape(const RagdollBone& b, Vec3 scale) {
    const Vec3 s = glm::abs(scale);
    switch (b.shape) {
        case RagdollShape::Box: {
            const Vec3 half = glm::max(glm::abs(b.size * s) * 0.5f, Vec3(1e-3f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(0.02f, std::min({half.x, half.y, half.z}) * 0.5f));
            return box;
        }
        case RagdollShape::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(std::abs(b.size.x) * std::max({s.x, s.y, s.z}), 1e-3f));
        case RagdollShape::Capsule:
        default:
            // The clamp keeps the axis a valid index into the scale. The signed scale can be
            // passed on because MakeCapsuleShape takes magnitudes itself.
            return MakeCapsuleShape(b.size.x, b.size.y, std::clamp(b.axis, 0, 2), scale);
    }
}

// A joint frame at `origin` whose `localAxis` (x for cone twist, z for hinge) lies along `axis`.
btTransform JointFrame(Vec3 origin, Vec3 axis, const btVector3& localAxis) {
    const btVector3 to = ToBt(glm::normalize(axis));
    return btTransform(shortestArcQuat(localAxis, to), ToBt(origin));
}

}  // namespace

Ragdoll::Ragdoll() = default;

Ragdoll::~Ragdoll() {
    ReleaseBodies();
}

void Ragdoll::SetBones(std::span<const RagdollBone> bones) {
    // Must come before the lists change: ReleaseBodies walks parts_ to take the old joints and
    // bodies out of the world.
    if (state_ == State::Limp) ReleaseBodies();
    state_ = State::Animated;
    bones_.clear();
    for (const RagdollBone& b : bones) {
        if (b.bone == nullptr) {
            Log::Warning("Ragdoll on '{}': a bone without a Transform is skipped", name());
            continue;
        }
        bones_.push_back(b);
    }
    // Parent indices, and an order with parents first.
    std::vector<int> parent(bones_.size(), -1);
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].parentBone == nullptr) continue;
        // The scan does not stop at a match, so if a Transform is listed twice the last entry
        // becomes the parent.
        for (std::size_t j = 0; j < bones_.size(); ++j) {
            if (bones_[j].bone == bones_[i].parentBone) parent[i] = static_cast<int>(j);
        }
        if (parent[i] < 0) {
            Log::Warning("Ragdoll on '{}': the parent of bone {} is not in the list; it is a root",
                         name(), i);
        }
    }
    order_.clear();
    std::vector<bool> placed(bones_.size(), false);
    // Each pass places the bones whose parent is already placed, until a pass places none. With a
    // hand at 0 and its parent arm at 1, the first pass places 1 and the second 0, so order_ is
    // {1, 0}.
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < bones_.size(); ++i) {
            if (placed[i] || (parent[i] >= 0 && !placed[parent[i]])) continue;
            placed[i] = true;
            order_.push_back(static_cast<int>(i));
            progress = true;
        }
    }
    // Bones on a loop, or below one, are never placed, so the counts differ. A bone that names
    // itself as parent ends up here too.
    if (order_.size() != bones_.size()) {
        Log::Error("Ragdoll on '{}': the bone parents form a loop; the ragdoll is cleared", name());
        bones_.clear();
        order_.clear();
        return;
    }
    parts_.clear();
    parts_.resize(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i)
        parts_[i].parent = parent[i];
}

// Climbs from `part` towards the root, so the nearest configured ancestor wins: a finger that is
// not configured resolves to the hand or arm above it. A null `part` gives -1.
int Ragdoll::BoneIndexOf(const Transform* part) const {
    for (const Transform* t = part; t != nullptr; t = t->parent()) {
        for (std::size_t i = 0; i < bones_.size(); ++i) {
            if (bones_[i].bone == t) return static_cast<int>(i);
        }
    }
    return -1;
}

// --- going limp -------------------------------------------------------------------------------

bool Ragdoll::BuildBodies() {
    if (bones_.empty()) {
        Log::Warning("Ragdoll on '{}' has no bones", name());
        return false;
    }
    // Both early exits come before any body is made, so a failed build leaves nothing to release.
    physics_ = PhysicsWorld::Of(world().engine());
    if (physics_ == nullptr) {
        Log::Warning("Ragdoll on '{}': no PhysicsWorld is installed", name());
        return false;
    }
    animatedBefore_.resize(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const RagdollBone& b = bones_[i];
        const Transform& t = *b.bone;
        // Local poses, so that a bone no animator drives can later return to its place relative to
        // its parent, wherever the character has ended up.
        animatedBefore_[i] = {t.localPosition(), t.localRotation()};
        Part& part = parts_[i];
        part.shape = MakePartShape(b, t.lossyScale());
        const Vec3 centre = t.TransformPoint(b.center);
        // Kept without the bone's rotation, so that `origin - rotation * offset` recovers the bone
        // from any later body pose. An unrotated bone at (0, 1, 0) with its shape centre at (0,
        // 1.4, 0) stores (0, 0.4, 0).
        part.offset = glm::inverse(t.rotation()) * (centre - t.position());
        // Bullet treats a mass of zero as a static body, which would pin the part in the air,
        // hence the floor.
        const float mass = std::max(b.mass, 1e-3f);
        btVector3 inertia(0, 0, 0);
        part.shape->calculateLocalInertia(mass, inertia);
        // No motion state is given, so poses are read straight from the body's world transform.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, part.shape.get(), inertia);
        info.m_startWorldTransform = ToBt(centre, t.rotation());
        info.m_linearDamping = 0.05f;
        info.m_angularDamping = 0.85f;
        info.m_friction = 0.8f;
        info.m_linearSleepingThreshold = 0.25f;
        info.m_angularSleepingThreshold = 0.4f;
        part.body = std::make_unique<btRigidBody>(info);
        // The index tells readers of the user pointer that it holds a Ragdoll and not a Collider
        // or Rigidbody.
        part.body->setUserIndex(static_cast<int>(PhysicsOwnerKind::RagdollPart));
        part.body->setUserPointer(this);
        btVector3 aabbMin, aabbMax;
        part.shape->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
        // Continuous collision is scaled to the thinnest side, the one most easily carried through
        // a wall in a single step. A side of 0.2 turns it on for moves above 0.1 per step and
        // sweeps a sphere of radius 0.08, which fits inside the part.
        const float thinnest = (aabbMax - aabbMin).minAxis() == 0   ? (aabbMax - aabbMin).x()
                               : (aabbMax - aabbMin).minAxis() == 1 ? (aabbMax - aabbMin).y()
                                                                    : (aabbMax - aabbMin).z();
        part.body->setCcdMotionThreshold(thinnest * 0.5f);
        part.body->setCcdSweptSphereRadius(thinnest * 0.4f);
    }
    // Parts never collide with each other (neighbours overlap at the joints).
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        for (std::size_t j = i + 1; j < parts_.size(); ++j)
            parts_[i].body->setIgnoreCollisionCheck(parts_[j].body.get(), true);
    }
    btDiscreteDynamicsWorld& world = physics_->bullet();
    for (Part& part : parts_)
        world.addRigidBody(part.body.get());
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Part& part = parts_[i];
        // Roots get no joint and move freely; every other part is tied to its parent's body.
        if (part.parent < 0) continue;
        const RagdollBone& b = bones_[i];
        btRigidBody& a = *parts_[part.parent].body;
        btRigidBody& c = *part.body;
        const Vec3 origin = b.bone->position();
        // A near-zero axis falls back to up, since JointFrame normalizes it and would otherwise
        // divide by zero.
        const Vec3 axis =
            b.bone->rotation() * (glm::length(b.jointAxis) > 1e-6f ? b.jointAxis : Vector3::up);
        if (b.joint == RagdollJoint::Hinge) {
            // One world-space frame at the bone's origin is expressed in both bodies' spaces, so
            // the two halves of the joint coincide at the start and the limits are measured from
            // the pose at the moment of going limp.
            const btTransform frame = JointFrame(origin, axis, btVector3(0, 0, 1));
            auto hinge =
                std::make_unique<btHingeConstraint>(a, c, a.getWorldTransform().inverse() * frame,
                                                    c.getWorldTransform().inverse() * frame);
            hinge->setLimit(glm::radians(b.hingeMin), glm::radians(b.hingeMax));
            part.joint = std::move(hinge);
        } else {
            const btTransform frame = JointFrame(origin, axis, btVector3(1, 0, 0));
            auto cone = std::make_unique<btConeTwistConstraint>(
                a, c, a.getWorldTransform().inverse() * frame,
                c.getWorldTransform().inverse() * frame);
            // Both swing spans are equal, which makes the allowed cone round.
            cone->setLimit(glm::radians(b.swingLimit), glm::radians(b.swingLimit),
                           glm::radians(b.twistLimit));
            part.joint = std::move(cone);
        }
        world.addConstraint(part.joint.get(), true);
    }
    physics_->AddRagdoll(*this);
    ApplyFilters();
    return true;
}

// Does nothing without bodies, so OnDisable and the destructor can both call it. All joints leave
// the world before any body does, because a constraint refers to two bodies. The shape is freed
// after the body that points to it.
void Ragdoll::ReleaseBodies() {
    if (physics_ == nullptr) return;
    btDiscreteDynamicsWorld& world = physics_->bullet();
    for (Part& part : parts_) {
        if (part.joint) world.removeConstraint(part.joint.get());
    }
    for (Part& part : parts_) {
        if (part.body) world.removeRigidBody(part.body.get());
        part.joint.reset();
        part.body.reset();
        part.shape.reset();
    }
    physics_->RemoveRagdoll(*this);
    physics_ = nullptr;
}

void Ragdoll::ApplyFilters() {
    if (physics_ == nullptr) return;
    // The raw layer is remembered, not the clamped one, so that BeforeStep compares like with like
    // and an out-of-range layer does not rebuild the filters each time.
    syncedLayer_ = gameObject().layer();
    const int layer = std::clamp(syncedLayer_, 0, LayerMask::kLayerCount - 1);
    for (Part& part : parts_)
        physics_->ApplyFilter(*part.body, 1u << layer, physics_->CollisionMaskOf(layer));
}

// On a ragdoll that is already limp this only adds the impulses. If the bodies cannot be built it
// returns without calling onHit.
void Ragdoll::StartRagdoll(Transform* hitPart, Vec3 force, std::optional<Vec3> secondForce) {
    if (state_ != State::Limp) {
        if (!BuildBodies()) return;
        state_ = State::Limp;
    }
    // The first entry of the parents-first order is always a root. It also takes the hit when
    // `hitPart` belongs to no configured bone.
    const int root = order_.front();
    int hit = BoneIndexOf(hitPart);
    if (hit < 0) hit = root;
    parts_[hit].body->applyCentralImpulse(ToBt(force));
    // An impulse does not wake a sleeping Bullet body, so it is activated explicitly.
    parts_[hit].body->activate(true);
    if (secondForce) {
        parts_[root].body->applyCentralImpulse(ToBt(*secondForce));
        parts_[root].body->activate(true);
    }
    if (onHit) onHit();
}

bool Ragdoll::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier) {
    if (state_ != State::Limp) return false;
    bool any = false;
    for (Part& part : parts_) {
        const Vec3 at = ToVec3(part.body->getWorldTransform().getOrigin());
        const float distance = glm::length(at - centre);
        if (radius > 0.0f && distance > radius) continue;
        // Falls linearly from full force at the centre to zero at the edge: distance 1 in radius 4
        // keeps 0.75. A radius of zero or less means no limit and no falloff.
        const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
        // `upwardsModifier` lowers the centre for the direction only, tilting the push upwards;
        // range and falloff still use the real centre.
        Vec3 away = at - (centre - Vector3::up * upwardsModifier);
        const float length = glm::length(away);
        away = length > 1e-6f ? away / length : Vector3::up;
        part.body->applyCentralImpulse(ToBt(away * (force * falloff)));
        part.body->activate(true);
        any = true;
    }
    return any;
}

// Only linear speed is compared, so a part spinning in place can count as resting.
bool Ragdoll::isResting() const {
    if (state_ != State::Limp) return false;
    return std::all_of(parts_.begin(), parts_.end(), [&](const Part& p) {
        return p.body->getActivationState() == ISLAND_SLEEPING ||
               p.body->getLinearVelocity().length() < restingSpeed;
    });
}

Vec3 Ragdoll::BonePosition(int index) const {
    if (index < 0 || index >= static_cast<int>(bones_.size())) return Vec3(0);
    if (state_ != State::Limp) return bones_[index].bone->position();
    const btTransform& pose = parts_[index].body->getWorldTransform();
    // Undoes the shape offset to get the bone's origin from the body itself, without waiting for
    // the bones to be written.
    return ToVec3(pose.getOrigin()) - ToQuat(pose.getRotation()) * parts_[index].offset;
}

// --- stepping ---------------------------------------------------------------------------------

void Ragdoll::BeforeStep() {
    if (gameObject().layer() != syncedLayer_) ApplyFilters();
}

void Ragdoll::AfterStep() {
    WriteBonesFromBodies();
}

// Needs live bodies. Parents go first because setting a parent's world pose carries its children
// along; a child written earlier would be moved off its body again.
void Ragdoll::WriteBonesFromBodies() {
    for (int i : order_) {
        const btTransform& pose = parts_[i].body->getWorldTransform();
        const Quat rotation = ToQuat(pose.getRotation());
        bones_[i].bone->SetPositionAndRotation(
            ToVec3(pose.getOrigin()) - rotation * parts_[i].offset, rotation);
    }
}

// --- back to animation ------------------------------------------------------------------------

void Ragdoll::BlendToAnimation(float seconds) {
    if (state_ != State::Limp) return;
    // Takes the final pose while the bodies still exist, as the next call destroys them.
    WriteBonesFromBodies();
    ReleaseBodies();
    if (alignRootOnRelease) {
        // Move the character under its roots, keeping the roots where they lie.
        std::vector<std::pair<Vec3, Quat>> roots;
        Vec3 sum(0);
        for (int i : order_) {
            if (parts_[i].parent >= 0) continue;
            roots.emplace_back(bones_[i].bone->position(), bones_[i].bone->rotation());
            sum += roots.back().first;
        }
        Transform& self = transform();
        // The sum is over at least one root, since only a non-empty list without loops can go
        // limp. The height is left alone: roots at x = 2 and x = 4 put the character at x = 3 with
        // its old y.
        const Vec3 under = sum / static_cast<float>(roots.size());
        self.SetPosition(Vec3(under.x, self.position().y, under.z));
        std::size_t r = 0;
        // Moving the character also moves bones beneath it, so the saved world poses are put back.
        // This loop visits the roots in the same order as the one that saved them, which keeps `r`
        // in step.
        for (int i : order_) {
            if (parts_[i].parent < 0) {
                bones_[i].bone->SetPositionAndRotation(roots[r].first, roots[r].second);
                ++r;
            }
        }
    }
    blendFrom_.resize(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i)
        blendFrom_[i] = {bones_[i].bone->localPosition(), bones_[i].bone->localRotation()};
    // Makes a bone still untouched at the first LateUpdate compare equal, and so count as not
    // animated.
    written_ = blendFrom_;
    state_ = State::Blending;
    blendSeconds_ = std::max(seconds, 0.0f);
    blendElapsed_ = 0.0f;
    if (onTransitionStarted) onTransitionStarted();
}

void Ragdoll::LateUpdate() {
    if (state_ == State::Limp) {
        WriteBonesFromBodies();  // over whatever the animator wrote this frame
        return;
    }
    if (state_ != State::Blending) return;
    blendElapsed_ += world().engine().clock().deltaTime();
    // A blend time of zero finishes on the first LateUpdate instead of dividing by zero.
    const float t = blendSeconds_ > 0.0f ? Clamp01(blendElapsed_ / blendSeconds_) : 1.0f;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Transform& bone = *bones_[i].bone;
        // A bone the animator did not touch this frame still holds what the blend wrote: it
        // heads back to its pose from before going limp.
        const LocalPose now{bone.localPosition(), bone.localRotation()};
        // Exact comparison is intended: any change since the last write, however small, means
        // something else set the bone.
        const bool animated =
            now.position != written_[i].position || now.rotation != written_[i].rotation;
        const LocalPose& target = animated ? now : animatedBefore_[i];
        bone.SetLocalPositionAndRotation(glm::mix(blendFrom_[i].position, target.position, t),
                                         glm::slerp(blendFrom_[i].rotation, target.rotation, t));
        // Read back from the Transform rather than kept from the mix, so any rounding in storing
        // the pose is not mistaken for an animator's write.
        written_[i] = {bone.localPosition(), bone.localRotation()};
    }
    if (t >= 1.0f) {
        // Set before the callback, so onLast sees the blend as over and may start the ragdoll
        // again.
        state_ = State::Animated;
        if (onLast) onLast();
    }
}

// Ends a limp or blending state at once, with no easing and no onLast call; the bones stay where
// they were last written.
void Ragdoll::OnDisable() {
    ReleaseBodies();
    state_ = State::Animated;
}

}  // namespace engine
