#pragma once
// Base of every collider. A collider with a Rigidbody on its object or a parent becomes part of
// that body; otherwise it is static, and follows its Transform when something moves it.
// Triggers never push anything: they report OnTriggerEnter/Stay/Exit instead.

#include <cstdint>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    // The body this collider belongs to (null for a static collider).
    Rigidbody* attachedRigidbody() const { return body_; }
    // Colliders made earlier sort first in callbacks and query results.
    std::uint64_t creationOrder() const { return order_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider();
    // Character movers are kinematic capsules that never join a body.
    virtual bool IsCharacterMover() const { return false; }
    // The shape at the given world scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    // Subclasses call this after a size change so the shape is rebuilt.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactTracker;
    friend class TriggerOverlapCallback;
    friend class CharacterController;

    // Pose of the shape in the world: the Transform's pose moved by the scaled center.
    void ShapePose(Vec3& position, Quat& rotation) const;
    // Leaves the physics world, then joins it again as the current settings say.
    void Refresh();
    void Join();
    // `forgetPairs`: a collider that goes away ends its pairs without exit callbacks; one that
    // is only rebuilt keeps them, so what changed is reported on the next step.
    void Leave(bool forgetPairs = true);

    bool isTrigger_ = false;
    Vec3 center_{0};
    PhysicsWorld* physics_ = nullptr;  // set while registered
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    // Own object: for static colliders and for triggers (also those on a body).
    std::unique_ptr<btCollisionObject> object_;
    Mat4 syncedMatrix_{0.0f};
    Vec3 shapeScale_{1};
    int syncedLayer_ = -1;
    bool badPoseReported_ = false;
    int registryIndex_ = -1;   // slot in the world's list of own objects
    std::uint64_t order_ = 0;  // creation order: sorts events and query results
};

}  // namespace engine
