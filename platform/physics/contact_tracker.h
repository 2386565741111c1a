#pragma once
// Finds which collider pairs touch after a step and sends enter/stay/exit callbacks.
//
// Collision pairs come from Bullet's contact manifolds; trigger pairs from an overlap test of
// every trigger against the world (so objects moved only by their Transform count too). Each
// step's pairs are sorted by the colliders' creation order and compared with the last step's.
// Callbacks are gathered first and then sent, checking before each call that the receiver and
// both colliders are still alive, so a callback may destroy or deactivate anything.

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/collision.h"

namespace engine {

class Behaviour;
class Collider;
class PhysicsWorld;

class ContactTracker {
  public:
    void Collect(PhysicsWorld& physics);
    void Dispatch();
    // Drops every pair of a collider that leaves the world (no exit callback is sent for it).
    void Forget(const Collider& collider);

  private:
    struct Pair {
        Collider* a = nullptr;  // the collider made first
        Collider* b = nullptr;
        std::uint64_t orderA = 0;
        std::uint64_t orderB = 0;
        bool trigger = false;
        // Collision pairs: contacts with normals pointing toward `a`, and a's velocity minus b's.
        Vec3 relativeVelocity{0};
        ContactPoint contacts[Collision::kMaxContacts];
        int contactCount = 0;
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        bool trigger;
        Ref<Collider> a;
        Ref<Collider> b;
        int pairIndex;  // into current_ for enter events, -1 otherwise
    };

    static Vec3 VelocityBeforeStep(const Collider& c);
    static bool Less(const Pair& x, const Pair& y);
    Pair& AddPair(Collider* x, Collider* y, bool trigger);
    void CollectCollisions(PhysicsWorld& physics);
    void CollectTriggers(PhysicsWorld& physics);
    void Deliver(const Event& event, bool toA);
    void GatherReceivers(Collider& self);
    static void Send(Behaviour& receiver, const Event& event, Collider& other,
                     const Collision& collision);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Event> events_;
    std::vector<Ref<Behaviour>> receivers_;
    std::vector<Collider*> found_;
    std::vector<Pair> entered_;  // copies of the pairs behind this step's enter events
};

}  // namespace engine
