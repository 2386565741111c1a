/*
 * Each test built on the fixture gets its own engine, and the physics world is installed into it
 * before the test body runs. Tests place objects through world(), then advance time by whole
 * frames of fixed length, counted either in seconds or in completed physics steps. Callbacks that
 * arrive during those frames add to the recorder's public counters, which tests read afterwards.
 */
#pragma once
// An engine with a physics world per test, builders for simple bodies and a component that
// records the physics callbacks it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace engine::test {

class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 90.0;

    PhysicsTest() : physics(PhysicsWorld::Install(engine)) {}

    void RunSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under 90 for one second still
        // gives 90 frames instead of 89.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i)
            engine.Frame(kFrame);
    }
    // Runs frames until `steps` more physics steps have happened.
    void RunSteps(int steps) {
        // The target is relative to the current count, so calls can follow one another. A frame
        // that runs several steps may overshoot it, and the loop ends only if frames keep
        // advancing stepCount.
        const std::uint64_t until = physics.stepCount() + static_cast<std::uint64_t>(steps);
        while (physics.stepCount() < until)
            engine.Frame(kFrame);
    }
    World& world() { return engine.world(); }

    // Position is the centre and size the full extent. No Rigidbody is added, so the box stays
    // where it is put.
    GameObject& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        GameObject& o = world().CreateObject(name);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return o;
    }
    GameObject& Floor() { return Box("floor", {0, -0.5f, 0}, {40, 1, 40}); }  // top at y = 0

    // Must stay declared before physics: members are initialised in declaration order, and Install
    // needs a constructed engine.
    Engine engine;
    PhysicsWorld& physics;
};

// Counts every physics callback and remembers the last other object and collision.
class ContactRecorder : public Behaviour {
  public:
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        // The name is copied, so it can still be read after the other object is destroyed.
        lastOther = other.gameObject().name();
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider& other) override {
        ++triggerExits;
        lastOther = other.gameObject().name();
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        lastCollision = c;
        lastOther = c.gameObject->name();
    }
    // Updates lastOther but leaves lastCollision holding the data from the latest enter.
    void OnCollisionExit(const Collision& c) override {
        ++collisionExits;
        lastOther = c.gameObject->name();
    }

    int triggerEnters = 0;
    int triggerStays = 0;
    int triggerExits = 0;
    int collisionEnters = 0;
    int collisionExits = 0;
    std::string lastOther;
    Collision lastCollision;
};

}  // namespace engine::test
