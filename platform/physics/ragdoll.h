#pragma once
// A humanoid that goes limp: each configured bone (hips, spine, head, arms, legs, ...) becomes a
// Bullet body, joined to its parent bone's body by a cone-twist or hinge joint, starting from
// the current pose. While limp, the bodies write the bones' world poses after every step and
// again in LateUpdate (so an animator cannot pull the bones back). BlendToAnimation releases
// the bodies and eases each bone from its limp pose back to the pose the animator sets (or, with
// no animator, the pose the bone had before going limp).
//
// The ragdoll's bodies live on its object's layer, collide with the world but not with each
// other, and are not seen by queries. Turn the character's own colliders off (or move them to a
// layer the ragdoll's layer ignores) when it goes limp.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class btCollisionShape;
class btRigidBody;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Transform;

enum class RagdollShape { Capsule, Box, Sphere };
enum class RagdollJoint { ConeTwist, Hinge };

struct RagdollBone {
    Transform* bone = nullptr;
    Transform* parentBone = nullptr;  // null for the root bone (the hips)
    RagdollShape shape = RagdollShape::Capsule;
    // Capsule: x = radius, y = full length along `axis`. Box: full size. Sphere: x = radius.
    Vec3 size{0.1f, 0.4f, 0.1f};
    int axis = 1;    // capsule axis in the bone's frame (0 = x, 1 = y, 2 = z)
    Vec3 center{0};  // shape centre in the bone's frame
    float mass = 1.0f;
    RagdollJoint joint = RagdollJoint::ConeTwist;
    // In the bone's frame: the twist axis of a cone-twist joint, the axis of a hinge.
    Vec3 jointAxis{0, 1, 0};
    float swingLimit = 30.0f;  // degrees each way (cone twist)
    float twistLimit = 15.0f;  // degrees each way (cone twist)
    float hingeMin = -90.0f;   // degrees (hinge)
    float hingeMax = 0.0f;
};

class Ragdoll : public Behaviour {
  public:
    Ragdoll();
    ~Ragdoll() override;

    void SetBones(std::span<const RagdollBone> bones);
    std::span<const RagdollBone> bones() const { return bones_; }
    // Index of the bone that is `part` or holds it, or -1.
    int BoneIndexOf(const Transform* part) const;

    // Goes limp (if not already) and pushes the bone holding `hitPart` with an impulse of
    // `force`; `secondForce` pushes the root bone. Calls onHit.
    void StartRagdoll(Transform* hitPart, Vec3 force, std::optional<Vec3> secondForce = {});
    // Releases the bodies and blends back to the animated pose over `seconds`; calls
    // onTransitionStarted now and onLast when the blend ends.
    void BlendToAnimation(float seconds);
    // An impulse away from `centre` on every limp bone within `radius` (linear falloff);
    // true when some bone was in range.
    bool AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f);

    bool isRagdolled() const { return state_ == State::Limp; }
    // Wholly driven by physics (not blending back, not animated).
    bool isFullyLimp() const { return state_ == State::Limp; }
    bool isGettingUp() const { return state_ == State::Blending; }
    // Limp and settled: every body asleep or slower than restingSpeed.
    bool isResting() const;
    // World pose of a limp bone's body (the bone's pose otherwise).
    Vec3 BonePosition(int index) const;

    std::function<void()> onHit;
    std::function<void()> onTransitionStarted;
    std::function<void()> onLast;
    // On release, the character's object moves under the hips (horizontally) so the blend
    // ends where the body lies.
    bool alignRootOnRelease = true;
    float restingSpeed = 0.15f;

    void LateUpdate() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    enum class State { Animated, Limp, Blending };
    struct Part {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btTypedConstraint> joint;
        Vec3 offset{0};  // body origin from the bone origin, in the bone's rotated frame
        int parent = -1;
    };
    struct LocalPose {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
    };

    bool BuildBodies();
    void ReleaseBodies();
    void ApplyFilters();
    void BeforeStep();
    void AfterStep();
    void WriteBonesFromBodies();

    std::vector<RagdollBone> bones_;
    std::vector<int> order_;  // bone indices, parents before children
    std::vector<Part> parts_;
    std::vector<LocalPose> animatedBefore_;  // pose before going limp
    std::vector<LocalPose> blendFrom_;
    std::vector<LocalPose> written_;  // what the blend wrote last frame
    PhysicsWorld* physics_ = nullptr;
    State state_ = State::Animated;
    int syncedLayer_ = -1;
    float blendSeconds_ = 0.0f;
    float blendElapsed_ = 0.0f;
};

}  // namespace engine
