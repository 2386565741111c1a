/*
 * Owns the Bullet world and keeps it in line with the game's colliders, bodies and ragdolls.
 * Components register here; each fixed step then syncs moved colliders, lets bodies and ragdolls
 * prepare, runs the simulation, lets them read the outcome and finally reports contacts. Layer
 * rules live in a symmetric table of masks, and a change to it is only flagged, to be applied at
 * the next sync. ColliderOf leads from a Bullet object back to the component that owns it.
 */
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using physics_detail::ToBt;

namespace {

// Keeps layer numbers usable as an array index and a shift count: -3 becomes 0 and 40 becomes 31.
int ClampLayer(int layer) {
    return std::clamp(layer, 0, LayerMask::kLayerCount - 1);
}

}  // namespace

// Broadphase pairs: the layer matrix, and never two objects that cannot move under the
// simulation (static and kinematic ones: touching floor bricks would otherwise be tested
// against each other every step).
struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both sides must accept each other. A trigger registered by AddOwnObject has a mask of 0,
        // so it fails this test against everything and forms no pairs here.
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
    }
};

// The Bullet world keeps plain pointers to the dispatcher, broadphase, solver and configuration
// without owning them, so they must be built before it and outlive it.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      tracker_(std::make_unique<ContactTracker>()),
      pairFilter_(std::make_unique<PairFilter>()),
      probeShape_(std::make_unique<btSphereShape>(1.0f)),
      probe_(std::make_unique<btCollisionObject>()) {
    // The probe serves sphere overlap queries. It needs only a shape and a pose for that and is
    // not added to the world here.
    probe_->setCollisionShape(probeShape_.get());
    // Every layer collides with every other until SetLayerCollision says otherwise.
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), LayerMask::kEverything);
    world_->setGravity(ToBt(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Deterministic runs: the solver must not shuffle its constraints with a random seed.
    world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
}

// Each loop walks a copy of its list, because objects may take themselves off the original as they
// leave.
PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left already (the engine frees objects before subsystems).
    for (Collider* c : std::vector<Collider*>(ownObjects_))
        c->Leave();
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_))
        b->OnDisable();
    for (Ragdoll* r : std::vector<Ragdoll*>(ragdolls_))
        r->ReleaseBodies();
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    // A second call returns the existing world without adding another hook, which would step the
    // simulation twice per fixed step.
    if (PhysicsWorld* existing = Of(engine)) return *existing;
    PhysicsWorld& physics = engine.Emplace<PhysicsWorld>(engine);
    engine.AddHook(
        FramePhase::FixedStep,
        [&physics] { physics.Step(physics.engine().clock().fixedDeltaTime()); }, 0);
    return physics;
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
    return engine.Get<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Current() {
    return Engine::HasCurrent() ? Of(Engine::Current()) : nullptr;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet does not move sleeping bodies, so a resting one would ignore the new gravity until
    // something woke it.
    for (Rigidbody* b : bodies_)
        if (b->useGravity() && !b->isKinematic()) b->body_->activate(true);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) {
        Log::Warning("SetLayerCollision: layers {} and {} must be in 0..31", a, b);
        return;
    }
    if (collide) {
        // Both halves are written because the pair filter checks both directions. For layers 8 and
        // 9, entry 8 changes bit 9 and entry 9 changes bit 8.
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    // Registered objects hold copies of their masks; the next SyncStaticObjects refreshes them.
    filtersDirty_ = true;
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    // Out-of-range layers are clamped here, not refused as in SetLayerCollision: asking about
    // layer 40 answers for 31.
    return (layerMasks_[ClampLayer(a)] & (1u << ClampLayer(b))) != 0;
}

std::uint32_t PhysicsWorld::CollisionMaskOf(int layer) const {
    return layerMasks_[ClampLayer(layer)];
}

// --- registry ---------------------------------------------------------------------------------

void PhysicsWorld::AddOwnObject(Collider& c) {
    Vec3 p;
    Quat q;
    c.ShapePose(p, q);
    c.object_->setWorldTransform(ToBt(p, q));
    c.object_->setInterpolationWorldTransform(ToBt(p, q));
    // Recording the matrix and layer used now lets the next SyncOwnObject see that nothing has
    // changed. The layer is stored unclamped because that is the value it compares against.
    c.syncedMatrix_ = c.transform().localToWorldMatrix();
    const int layer = ClampLayer(c.gameObject().layer());
    c.syncedLayer_ = c.gameObject().layer();
    world_->addCollisionObject(c.object_.get(), static_cast<int>(1u << layer),
                               c.isTrigger_ ? 0 : static_cast<int>(layerMasks_[layer]));
    // The index lets RemoveOwnObject find the entry without a search, so it must match the
    // position in the list.
    c.registryIndex_ = static_cast<int>(ownObjects_.size());
    ownObjects_.push_back(&c);
}

void PhysicsWorld::RemoveOwnObject(Collider& c) {
    world_->removeCollisionObject(c.object_.get());
    const int index = c.registryIndex_;
    if (index >= 0 && index < static_cast<int>(ownObjects_.size()) && ownObjects_[index] == &c) {
        // The last entry fills the gap, which avoids shifting the rest but changes the order.
        // Removing slot 1 of 5 moves entry 4 to slot 1 and updates its index.
        ownObjects_[index] = ownObjects_.back();
        ownObjects_[index]->registryIndex_ = index;
        ownObjects_.pop_back();
    }
    // Set after the swap: when c is itself the last entry, the swap has just written its old index
    // back.
    c.registryIndex_ = -1;
}

void PhysicsWorld::ForgetCollider(Collider& c) {
    // The tracker's pairs hold plain Collider pointers, so this has to happen before the collider
    // is destroyed.
    tracker_->Forget(c);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    world_->addRigidBody(b.body_.get());
    // Has to follow addRigidBody, which creates the broadphase proxy that holds the filter bits.
    b.ApplyFilter();
    b.registryIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    world_->removeRigidBody(b.body_.get());
    const int index = b.registryIndex_;
    if (index >= 0 && index < static_cast<int>(bodies_.size()) && bodies_[index] == &b) {
        // Same fill-from-the-end removal as in RemoveOwnObject, with the moved body's index
        // corrected.
        bodies_[index] = bodies_.back();
        bodies_[index]->registryIndex_ = index;
        bodies_.pop_back();
    }
    b.registryIndex_ = -1;
}

void PhysicsWorld::AddRagdoll(Ragdoll& r) {
    // Adding a ragdoll twice would run its BeforeStep and AfterStep twice per step.
    if (std::find(ragdolls_.begin(), ragdolls_.end(), &r) == ragdolls_.end()) {
        ragdolls_.push_back(&r);
    }
}

void PhysicsWorld::RemoveRagdoll(Ragdoll& r) {
    std::erase(ragdolls_, &r);
}

void PhysicsWorld::ApplyFilter(btCollisionObject& object, std::uint32_t group, std::uint32_t mask) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    // An object outside the world has no proxy and so no filter to change.
    if (proxy == nullptr) return;
    proxy->m_collisionFilterGroup = static_cast<int>(group);
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

void PhysicsWorld::RefreshFilters() {
    filtersDirty_ = false;
    // Marking the layer as -1 makes SyncOwnObject see a change and write the new mask. Clearing
    // the flag and marking happen before the sync loop, so colliders get their masks in the same
    // pass.
    for (Collider* c : ownObjects_)
        c->syncedLayer_ = -1;
    for (Rigidbody* b : bodies_)
        b->syncedLayer_ = -1;
    for (Ragdoll* r : ragdolls_)
        r->ApplyFilters();
}

// --- stepping ---------------------------------------------------------------------------------

void PhysicsWorld::SyncOwnObject(Collider& c) {
    const int layer = c.gameObject().layer();
    // Checked before the matrix, since a collider that has not moved would otherwise return early
    // and keep its old filter.
    if (layer != c.syncedLayer_) {
        c.syncedLayer_ = layer;
        const int clamped = ClampLayer(layer);
        ApplyFilter(*c.object_, 1u << clamped, c.isTrigger_ ? 0u : layerMasks_[clamped]);
    }
    const Transform& t = c.transform();
    const Mat4& matrix = t.localToWorldMatrix();
    // A matrix containing NaN never equals itself, so a broken pose gets past this test on every
    // pass; badPoseReported_ limits the log to one message.
    if (matrix == c.syncedMatrix_) return;
    c.syncedMatrix_ = matrix;
    // The scale is built into the shape, so a change of scale needs a new shape and not just a new
    // pose.
    if (t.lossyScale() != c.shapeScale_) {
        c.Refresh();  // a new shape at the new scale; it reads the pose itself
        return;
    }
    Vec3 p;
    Quat q;
    c.ShapePose(p, q);
    if (!physics_detail::IsFinite(p)) {
        // A broken pose would poison the broadphase: keep the last good one.
        if (!c.badPoseReported_) {
            Log::Error("Collider on '{}' was moved to a non-finite position; it stays put",
                       c.gameObject().name());
        }
        c.badPoseReported_ = true;
        return;
    }
    // Cleared after a good pose, so a later broken one is logged again.
    c.badPoseReported_ = false;
    c.object_->setWorldTransform(ToBt(p, q));
    // Refreshes the bounding box in the broadphase; with the old box, queries and pair tests would
    // look for the collider where it used to be.
    world_->updateSingleAabb(c.object_.get());
}

void PhysicsWorld::SyncStaticObjects() {
    if (filtersDirty_) RefreshFilters();
    // A rescaled collider re-registers and the last entry moves into its slot; that one is
    // then looked at on the next pass (a rescale is rare; a loop back could spin on NaN).
    for (std::size_t i = 0; i < ownObjects_.size(); ++i)
        SyncOwnObject(*ownObjects_[i]);
}

void PhysicsWorld::Step(float seconds) {
    if (seconds <= 0.0f) return;
    ++stepCount_;
    SyncStaticObjects();
    for (Rigidbody* b : bodies_)
        b->BeforeStep(seconds);
    for (Ragdoll* r : ragdolls_)
        r->BeforeStep();
    // With 0 substeps Bullet advances by exactly the given time in one step, for example 0.02 s,
    // and keeps no leftover time of its own.
    world_->stepSimulation(seconds, 0);
    for (Rigidbody* b : bodies_)
        b->AfterStep();
    for (Ragdoll* r : ragdolls_)
        r->AfterStep();
    // Triggers on bodies ride along with the poses just written.
    for (std::size_t i = 0; i < ownObjects_.size(); ++i) {
        // Colliders without a body were synced before the simulation, which does not move them.
        if (ownObjects_[i]->body_ != nullptr) SyncOwnObject(*ownObjects_[i]);
    }
    tracker_->Collect(*this);
    // Callbacks run last, once the loops over the registries are done, because they may add or
    // remove colliders and bodies.
    tracker_->Dispatch();
}

// There is one shared probe, so each call overwrites the pose and radius of the one before; finish
// a query before asking for the next probe.
btCollisionObject& PhysicsWorld::SphereProbe(Vec3 centre, float radius) {
    probeShape_->setUnscaledRadius(std::max(radius, 1e-4f));
    probe_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    return *probe_;
}

// --- ownership --------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int partId, int index) {
    if (object == nullptr) return nullptr;
    // The user index tells which type the user pointer holds, so the two must be set together; a
    // mismatch would cast to the wrong class.
    switch (static_cast<PhysicsOwnerKind>(object->getUserIndex())) {
        case PhysicsOwnerKind::Collider:
            return static_cast<Collider*>(object->getUserPointer());
        case PhysicsOwnerKind::Rigidbody:
            // A body can carry several colliders, so the child hit decides which one is returned.
            return static_cast<Rigidbody*>(object->getUserPointer())
                ->ColliderAtChild(partId, index);
        default:
            return nullptr;
    }
}

}  // namespace engine
