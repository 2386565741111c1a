#pragma once
// A simulated body made of the colliders on its object and its children (except those under
// another body). A dynamic body writes its pose to the Transform after each step, and a
// Transform moved by game code teleports it (keeping its velocity); a kinematic body follows
// its Transform, or MovePosition/MoveRotation, and pushes dynamic bodies aside.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

class btCompoundShape;
class btRigidBody;
class btSphereShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass·distance/time², spread over the next step
    Impulse,         // mass·distance/time, at once
    VelocityChange,  // distance/time, at once, ignoring mass
    Acceleration,    // distance/time², over the next step, ignoring mass
};

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                             static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(
        ~static_cast<std::uint32_t>(a) &
        static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) != RigidbodyConstraints::None;
}

class Rigidbody : public Behaviour {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Off: the body touches nothing (no contacts, no triggers) but still moves.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);
    // Linear and angular drag: velocity shrinks by 1/(1 + drag·dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    // Degrees per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 degreesPerSecond);
    float speed() const;
    // The body's pose in the simulation (its Transform's pose after each step).
    Vec3 position() const;
    Quat rotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // A push away from `centre` that falls off linearly to zero at `radius` (radius 0: no
    // falloff); `upwardsModifier` moves the centre down by that much, so the push lifts.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Torque in newton-metres (Force, Impulse) or degrees per second (VelocityChange) or
    // degrees per second² (Acceleration).
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // For kinematic bodies: the pose to reach at the next step (a dynamic body is teleported).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class ContactTracker;

    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void RebuildShape();
    void ApplyMassAndFlags();
    void ApplyFilter();
    void BeforeStep(float dt);
    void AfterStep();
    Collider* ColliderAtChild(int partId, int index) const;
    bool InWorld() const { return physics_ != nullptr; }

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;

    PhysicsWorld* physics_ = nullptr;  // set while in the world
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btSphereShape> placeholder_;  // a body without colliders still falls
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;  // compound children, in child order
    int registryIndex_ = -1;
    int syncedLayer_ = -1;
    Mat4 writtenMatrix_{0.0f};  // the Transform as this body last wrote or read it
    bool hasMoveTarget_ = false;
    bool hasRotationTarget_ = false;
    Vec3 movePosition_{0};
    Quat moveRotation_{1, 0, 0, 0};
    Vec3 velocityBeforeStep_{0};
    float dampingStep_ = -1.0f;
    bool badPoseReported_ = false;  // step length the Bullet damping was worked out for
};

}  // namespace engine
