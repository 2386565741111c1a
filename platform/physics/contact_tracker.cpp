/*
 * Turns the contacts of a physics step into enter, stay and exit callbacks by comparing two sorted
 * lists of pairs. Collect fills current_ from Bullet's manifolds and from an overlap test per
 * trigger; Dispatch then merges it with previous_, queues the events, makes the new list the old
 * one and calls the receivers. Collect has to run before each Dispatch, or the earlier pairs would
 * all read as exits. Events and receivers are held as Refs because a callback may destroy what
 * later ones refer to.
 */
#include "platform/physics/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using physics_detail::ToVec3;

namespace {

// Contact points farther apart than this are Bullet's look-ahead, not a touch.
constexpr float kTouchDistance = 0.01f;
// A trigger counts shapes that overlap it by more than this: faces that only touch (a zone
// standing on the floor) do not count.
constexpr float kTriggerOverlap = -1e-3f;

// The null test keeps two colliders without a body from counting as parts of the same one.
bool SameBody(const Collider& x, const Collider& y) {
    return x.attachedRigidbody() != nullptr && x.attachedRigidbody() == y.attachedRigidbody();
}

}  // namespace

// Collects what one trigger overlaps.
class TriggerOverlapCallback : public btCollisionWorld::ContactResultCallback {
  public:
    TriggerOverlapCallback(Collider& trigger, std::uint32_t mask, std::vector<Collider*>& found)
        : trigger_(trigger), mask_(mask), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == trigger_.object_.get()) return false;
        // Tests one side of the filter: the other object's group against the trigger's mask.
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask_) != 0;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int part0,
                             int index0, const btCollisionObjectWrapper* w1, int part1,
                             int index1) override {
        if (point.getDistance() > kTriggerOverlap) return 0;
        // The trigger can arrive as either of the two objects, and the part and index must come
        // from the same side as the other collider.
        const bool triggerFirst = w0->getCollisionObject() == trigger_.object_.get();
        Collider* other = triggerFirst
                              ? PhysicsWorld::ColliderOf(w1->getCollisionObject(), part1, index1)
                              : PhysicsWorld::ColliderOf(w0->getCollisionObject(), part0, index0);
        if (other == nullptr || other == &trigger_ || SameBody(*other, trigger_)) return 0;
        // Bullet reports each contact point, so one collider can turn up several times.
        if (std::find(found_.begin(), found_.end(), other) == found_.end()) found_.push_back(other);
        return 0;
    }

  private:
    Collider& trigger_;
    std::uint32_t mask_;
    std::vector<Collider*>& found_;
};

// Colliders without a body count as standing still. The solver has already changed the bodies'
// current velocities when contacts are collected, hence the saved one.
Vec3 ContactTracker::VelocityBeforeStep(const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body != nullptr ? body->velocityBeforeStep_ : Vec3(0);
}

// Compares the order numbers copied into the pairs, so sorting and merging never read the
// colliders themselves.
bool ContactTracker::Less(const Pair& x, const Pair& y) {
    return std::tie(x.orderA, x.orderB, x.trigger) < std::tie(y.orderA, y.orderB, y.trigger);
}

// Puts the older collider first, so orders 7 and 3 give the same pair whichever way round they
// were found. The returned reference holds only until the next AddPair, which may move the list.
ContactTracker::Pair& ContactTracker::AddPair(Collider* x, Collider* y, bool trigger) {
    if (x->order_ > y->order_) std::swap(x, y);
    Pair& p = current_.emplace_back();
    p.a = x;
    p.b = y;
    p.orderA = x->order_;
    p.orderB = y->order_;
    p.trigger = trigger;
    return p;
}

void ContactTracker::Collect(PhysicsWorld& physics) {
    current_.clear();
    CollectCollisions(physics);
    CollectTriggers(physics);
    std::sort(current_.begin(), current_.end(), Less);
    const auto same = [](const Pair& x, const Pair& y) {
        return x.a == y.a && x.b == y.b && x.trigger == y.trigger;
    };
    // Two triggers that overlap can each find the other and so add the pair twice. Erasing relies
    // on the sort above, since std::unique compares neighbours only.
    current_.erase(std::unique(current_.begin(), current_.end(), same), current_.end());
}

void ContactTracker::CollectCollisions(PhysicsWorld& physics) {
    btDispatcher& dispatcher = *physics.bullet().getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m.getBody0();
        const btCollisionObject* o1 = m.getBody1();
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        int first = -1;
        for (int k = 0; k < m.getNumContacts() && first < 0; ++k) {
            if (m.getContactPoint(k).getDistance() <= kTouchDistance) first = k;
        }
        if (first < 0) continue;
        // The first touching point decides which two colliders the whole manifold is credited to.
        const btManifoldPoint& lead = m.getContactPoint(first);
        Collider* c0 = PhysicsWorld::ColliderOf(o0, lead.m_partId0, lead.m_index0);
        Collider* c1 = PhysicsWorld::ColliderOf(o1, lead.m_partId1, lead.m_index1);
        if (c0 == nullptr || c1 == nullptr || c0 == c1 || SameBody(*c0, *c1)) continue;
        Pair& p = AddPair(c0, c1, false);
        // AddPair may have turned the pair round relative to Bullet's bodies, which decides the
        // sign of the normals below.
        const bool swapped = p.a != c0;
        p.relativeVelocity = VelocityBeforeStep(*p.a) - VelocityBeforeStep(*p.b);
        // Points before the first touching one are known to be too far apart, so the copy starts
        // there.
        for (int k = first; k < m.getNumContacts() && p.contactCount < Collision::kMaxContacts;
             ++k) {
            const btManifoldPoint& mp = m.getContactPoint(k);
            if (mp.getDistance() > kTouchDistance) continue;
            ContactPoint& cp = p.contacts[p.contactCount++];
            // Halfway between the two surfaces, which lie slightly apart or overlap.
            cp.point = ToVec3((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal lies on body 1 and points toward body 0.
            cp.normal = ToVec3(swapped ? -mp.m_normalWorldOnB : mp.m_normalWorldOnB);
            cp.separation = mp.getDistance();
            cp.thisCollider = p.a;
            cp.otherCollider = p.b;
        }
    }
}

void ContactTracker::CollectTriggers(PhysicsWorld& physics) {
    std::vector<Collider*>& found = found_;
    for (Collider* trigger : physics.ownObjects_) {
        if (!trigger->isTrigger_) continue;
        // The buffer is shared by the whole loop, so it must be emptied before each trigger's
        // test.
        found.clear();
        TriggerOverlapCallback callback(*trigger, physics.CollisionMaskOf(trigger->syncedLayer_),
                                        found);
        physics.bullet().contactTest(trigger->object_.get(), callback);
        for (Collider* other : found)
            AddPair(trigger, other, true);
    }
}

// Clears both lists, because a collider can leave between Collect and Dispatch, when its pairs are
// in current_, or during callbacks, when they are in previous_. Events already queued are caught
// by the checks in Deliver.
void ContactTracker::Forget(const Collider& collider) {
    const auto involves = [&](const Pair& p) { return p.a == &collider || p.b == &collider; };
    std::erase_if(previous_, involves);
    std::erase_if(current_, involves);
}

void ContactTracker::Dispatch() {
    events_.clear();
    entered_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both sorted lists side by side. If the previous pairs are (1,2) and (1,5) and the
    // current ones (1,2) and (3,4), then (1,2) persists, (1,5) exits and (3,4) enters.
    while (i < previous_.size() || j < current_.size()) {
        const bool takeNew =
            i == previous_.size() || (j < current_.size() && Less(current_[j], previous_[i]));
        const bool takeOld =
            j == current_.size() || (i < previous_.size() && Less(previous_[i], current_[j]));
        if (takeNew) {
            const Pair& p = current_[j++];
            // The size is read before the push below, so it is the index at which this pair will
            // be stored.
            events_.push_back({EventKind::Enter, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b),
                               static_cast<int>(entered_.size())});
            entered_.push_back(p);
        } else if (takeOld) {
            const Pair& p = previous_[i++];
            events_.push_back(
                {EventKind::Exit, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), -1});
        } else {
            // Neither pair sorts before the other, so it is the same pair and both lists advance.
            // A lasting collision produces no event.
            const Pair& p = current_[j++];
            ++i;
            if (p.trigger) {
                events_.push_back(
                    {EventKind::Stay, true, Ref<Collider>(p.a), Ref<Collider>(p.b), -1});
            }
        }
    }
    // From here on this step's pairs are "the last step's": a collider that leaves during a
    // callback is forgotten from them.
    std::swap(previous_, current_);
    current_.clear();
    // Runs after the lists are complete, so callbacks cannot disturb the merge. The older
    // collider's side hears of each event first.
    for (std::size_t e = 0; e < events_.size(); ++e) {
        Deliver(events_[e], true);
        Deliver(events_[e], false);
    }
}

// Gathers the components of the collider's object and, if it is another object, of its body's;
// objects between the two are not asked. Copying them to Refs first lets callbacks add or remove
// components without breaking the loop in Deliver.
void ContactTracker::GatherReceivers(Collider& self) {
    receivers_.clear();
    for (const auto& c : self.gameObject().components())
        receivers_.emplace_back(c.get());
    Rigidbody* body = self.attachedRigidbody();
    if (body != nullptr && &body->gameObject() != &self.gameObject()) {
        for (const auto& c : body->gameObject().components())
            receivers_.emplace_back(c.get());
    }
}

void ContactTracker::Deliver(const Event& event, bool toA) {
    const Ref<Collider>& selfRef = toA ? event.a : event.b;
    const Ref<Collider>& otherRef = toA ? event.b : event.a;
    Collider* self = selfRef.Get();
    // An earlier callback may have destroyed either collider or taken this one out of physics.
    if (self == nullptr || otherRef.Get() == nullptr || self->physics_ == nullptr) return;
    GatherReceivers(*self);

    Collision collision;
    if (!event.trigger) {
        Collider& other = *otherRef.Get();
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        collision.gameObject = &other.gameObject();
        collision.transform = &other.transform();
        // Exit events carry index -1, so their collision keeps zero velocity and no contacts.
        if (event.pairIndex >= 0) {
            const Pair& p = entered_[event.pairIndex];
            collision.relativeVelocity = toA ? p.relativeVelocity : -p.relativeVelocity;
            collision.contactCount = p.contactCount;
            for (int k = 0; k < p.contactCount; ++k) {
                ContactPoint cp = p.contacts[k];
                // Stored contacts are seen from the pair's first collider; the second one needs
                // the normal and the two colliders turned round.
                if (!toA) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
                collision.contactBuffer[k] = cp;
            }
        }
    }

    for (const Ref<Behaviour>& ref : receivers_) {
        Behaviour* receiver = ref.Get();
        if (receiver == nullptr) continue;
        // Either collider may have been destroyed or switched off by an earlier callback.
        Collider* other = otherRef.Get();
        Collider* stillSelf = selfRef.Get();
        if (other == nullptr || stillSelf == nullptr) return;
        if (other->physics_ == nullptr || stillSelf->physics_ == nullptr) return;
        const GameObject& owner = receiver->gameObject();
        // Skips this receiver only; one on the body's object may still be active.
        if (owner.IsDestroyQueued() || !owner.activeInHierarchy()) continue;
        // Caught per receiver, so one failing callback does not keep the others from being told.
        try {
            Send(*receiver, event, *other, collision);
        } catch (const std::exception& e) {
            Log::Error("A physics callback on '{}' failed: {}", owner.name(), e.what());
        }
    }
}

void ContactTracker::Send(Behaviour& receiver, const Event& event, Collider& other,
                          const Collision& collision) {
    if (!event.trigger) {
        if (event.kind == EventKind::Enter) receiver.OnCollisionEnter(collision);
        if (event.kind == EventKind::Exit) receiver.OnCollisionExit(collision);
        return;
    }
    switch (event.kind) {
        case EventKind::Enter:
            receiver.OnTriggerEnter(other);
            break;
        case EventKind::Stay:
            receiver.OnTriggerStay(other);
            break;
        case EventKind::Exit:
            receiver.OnTriggerExit(other);
            break;
    }
}

}  // namespace engine
