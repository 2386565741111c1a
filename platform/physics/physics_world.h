#pragma once
// The physics world of a run: one Bullet dynamics world stepped by the engine's fixed step
// (after the components' FixedUpdate), the layer collision matrix, and the registry of bodies
// and colliders. Contact and trigger callbacks are sent right after each step.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/layer_mask.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btSphereShape;

namespace engine {

class Collider;
class ContactTracker;
class Ragdoll;
class Rigidbody;

class PhysicsWorld : public Subsystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Makes the world of `engine` (once) and joins its fixed step.
    static PhysicsWorld& Install(Engine& engine);
    static PhysicsWorld* Of(Engine& engine);
    // The world of the current engine, or null when there is no engine or no world.
    static PhysicsWorld* Current();

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

    // The 32x32 matrix of which layers touch (symmetric; everything touches by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    std::uint32_t CollisionMaskOf(int layer) const;

    // One simulation step of `seconds`, then the contact and trigger callbacks. The engine calls
    // it each fixed step; tests and tools may call it directly.
    void Step(float seconds);
    std::uint64_t stepCount() const { return stepCount_; }
    Engine& engine() const { return *engine_; }
    // Ragdolls that are limp now.
    std::span<Ragdoll* const> limpRagdolls() const { return ragdolls_; }

    // --- internal to the physics layer
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    // Brings every static or trigger object to its Transform's pose now (queries call it so
    // they see objects moved since the last step).
    void SyncStaticObjects();
    // Collider that owns a Bullet object and, for a body of several colliders, the child shape
    // named by a contact or ray (partId -1 and `index` = child), or null (ragdoll parts, probes).
    static Collider* ColliderOf(const btCollisionObject* object, int partId, int index);
    // A sphere outside the world for overlap tests (reshaped on each call).
    btCollisionObject& SphereProbe(Vec3 centre, float radius);

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class Ragdoll;
    friend class ContactTracker;

    void AddOwnObject(Collider& collider);
    void RemoveOwnObject(Collider& collider);
    void SyncOwnObject(Collider& collider);
    void ForgetCollider(Collider& collider);  // drops its contact and trigger pairs
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddRagdoll(Ragdoll& ragdoll);
    void RemoveRagdoll(Ragdoll& ragdoll);
    void ApplyFilter(btCollisionObject& object, std::uint32_t group, std::uint32_t mask);
    void RefreshFilters();

    Engine* engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> tracker_;
    struct PairFilter;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<btSphereShape> probeShape_;
    std::unique_ptr<btCollisionObject> probe_;

    Vec3 gravity_{0, -9.81f, 0};
    std::uint32_t layerMasks_[LayerMask::kLayerCount];
    bool filtersDirty_ = false;
    std::uint64_t stepCount_ = 0;

    std::vector<Collider*> ownObjects_;  // static colliders and triggers
    std::vector<Rigidbody*> bodies_;
    std::vector<Ragdoll*> ragdolls_;
};

// What a Bullet object's user index says it belongs to.
enum class PhysicsOwnerKind : int { None = 0, Collider = 1, Rigidbody = 2, RagdollPart = 3 };

}  // namespace engine
