// The character mover: sliding along walls, landing, steps, triggers and switching it off.

#include "tests/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Calls SimpleMove with a fixed speed every physics step.
class Walker : public Behaviour {
  public:
    explicit Walker(Vec3 speed) : speed_(speed) {}
    // Needs a CharacterController on the same object, which is why Character() adds the controller
    // before the Walker.
    void FixedUpdate() override { GetComponent<CharacterController>()->SimpleMove(speed_); }

  private:
    Vec3 speed_;
};

class CharacterTest : public PhysicsTest {
  protected:
    CharacterController& Character(Vec3 position, Vec3 speed) {
        GameObject& o = world().CreateObject("character");
        o.transform().SetPosition(position);
        auto& controller = o.AddComponent<CharacterController>();
        controller.SetRadius(0.4f);
        controller.SetHeight(1.8f);
        // Half the height of 1.8, so the capsule's foot is at the object's position: y = 0 means
        // standing on a floor at 0.
        controller.SetCenter({0, 0.9f, 0});
        o.AddComponent<Walker>(speed);
        return controller;
    }
};

TEST_F(CharacterTest, FallsAndLandsOnTheFloor) {
    Floor();
    // The speed is zero, so the fall comes from the gravity that SimpleMove adds.
    auto& c = Character({0, 3, 0}, Vec3(0));
    RunSteps(3);
    EXPECT_FALSE(c.isGrounded());
    EXPECT_LT(c.velocity().y, 0.0f);
    RunSeconds(2.0);
    EXPECT_TRUE(c.isGrounded());
    EXPECT_TRUE(HasAny(c.collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(c.transform().position().y, 0.0f, 2.0f * c.skinWidth + 1e-3f);
    EXPECT_GE(c.transform().position().y, 0.0f);
}

TEST_F(CharacterTest, SlidesAlongAWallItWalksInto) {
    Floor();
    Box("wall", {2, 1, 0}, {1, 2, 20});  // face at x = 1.5
    auto& c = Character({0, 0, 0}, Vec3(3, 0, 3));
    // Free walking would cover 6 m on both axes. The wall stops x at 1.5 - 0.4 = 1.1 after about
    // 0.37 s, while z goes on to about 6, still beside the wall, which reaches z = 10.
    RunSeconds(2.0);
    const Vec3 p = c.transform().position();
    EXPECT_LE(p.x, 1.5f - c.radius() + 1e-3f);  // never into the wall
    EXPECT_GT(p.x, 1.5f - c.radius() - 0.05f);  // but right up against it
    EXPECT_GT(p.z, 5.0f);                       // still going along it
    EXPECT_TRUE(c.isGrounded());
    EXPECT_TRUE(HasAny(c.collisionFlags(), CollisionFlags::Sides));
}

struct StepCase {
    const char* label;
    float stepHeight;
    bool climbs;
};

TEST_F(CharacterTest, ClimbsLedgesUpToStepOffset) {
    // The step offset is left at its default, which has to lie between 0.2 and 0.6 for these rows
    // to hold.
    const StepCase cases[] = {{"low step", 0.2f, true}, {"too high", 0.6f, false}};
    for (const StepCase& s : cases) {
        SCOPED_TRACE(s.label);
        GameObject& floor = Floor();
        GameObject& step =
            Box("step", {0, s.stepHeight / 2, 5}, {4, s.stepHeight, 6});  // face at z = 2
        auto& c = Character({0, 0, 0}, Vec3(0, 0, 2));
        // 2.5 s at 2 m/s is 5 m if nothing blocks, which ends on top of the ledge, as that runs
        // from z = 2 to z = 8. A blocked capsule stops at 2 - 0.4 = 1.6.
        RunSeconds(2.5);
        const Vec3 p = c.transform().position();
        if (s.climbs) {
            EXPECT_GT(p.z, 2.5f);
            EXPECT_NEAR(p.y, s.stepHeight, 0.05f);
        } else {
            EXPECT_LT(p.z, 2.0f - c.radius() + 0.01f);
            EXPECT_NEAR(p.y, 0.0f, 0.05f);
        }
        world().DestroyImmediate(c.gameObject());
        world().DestroyImmediate(step);
        world().DestroyImmediate(floor);
    }
}

TEST_F(CharacterTest, WalkingIntoATriggerSetsItOff) {
    Floor();
    GameObject& zone = Box("zone", {0, 1, 3}, {2, 2, 1}, true);
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    auto& c = Character({0, 0, 0}, Vec3(0, 0, 3));
    auto& walkerLog = c.gameObject().AddComponent<ContactRecorder>();
    RunSeconds(3.0);
    EXPECT_GT(c.transform().position().z, 5.0f);  // triggers do not block
    // One event, though the character stays in the zone for many steps. 3 s at 3 m/s take it to
    // about z = 9, well past the far side at 3.5, so the exit has happened too.
    EXPECT_EQ(zoneLog.triggerEnters, 1);
    EXPECT_EQ(zoneLog.triggerExits, 1);
    EXPECT_EQ(walkerLog.triggerEnters, 1);
    EXPECT_EQ(zoneLog.lastOther, "character");
}

TEST_F(CharacterTest, ADisabledControllerDoesNotMove) {
    Floor();
    auto& c = Character({0, 0.5f, 0}, Vec3(0));
    c.SetEnabled(false);
    EXPECT_EQ(c.Move({1, 0, 0}), CollisionFlags::None);
    RunSeconds(0.5);
    // The Walker still calls SimpleMove in every step. That must have no effect, gravity included,
    // so the position is compared exactly.
    EXPECT_EQ(c.transform().position(), Vec3(0, 0.5f, 0));
    // No longer in the world either: a ray passes where it stands.
    EXPECT_FALSE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 5.0f).has_value());
    c.SetEnabled(true);
    RunSeconds(0.5);
    EXPECT_TRUE(c.isGrounded());
    // The ray at height 1 crosses the capsule's place both before and after the fall (0.5 to 2.3,
    // then 0 to 1.8), so the earlier miss was due to the switch alone.
    EXPECT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 5.0f).has_value());
}

TEST_F(CharacterTest, KinematicBodiesBlockTheMover) {
    Floor();
    GameObject& gate = Box("gate", {0, 1, 2}, {4, 2, 0.5f});  // face at z = 1.75
    gate.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& c = Character({0, 0, 0}, Vec3(0, 0, 2));
    RunSeconds(2.0);
    EXPECT_LE(c.transform().position().z, 1.75f - c.radius() + 1e-3f);
    EXPECT_TRUE(HasAny(c.collisionFlags(), CollisionFlags::Sides));
}

TEST_F(CharacterTest, PushesDynamicBodiesThroughTheSimulation) {
    Floor();
    GameObject& ball = world().CreateObject("ball");
    ball.transform().SetPosition({0, 0.3f, 2});
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    ball.AddComponent<Rigidbody>().SetMass(0.2f);
    auto& c = Character({0, 0, 0}, Vec3(0, 0, 2));
    RunSeconds(2.0);
    // Contact starts near z = 1.3, so getting past 3 means that the mover walked on through the
    // ball's starting place.
    EXPECT_GT(c.transform().position().z, 3.0f);  // the ball does not block the mover
    EXPECT_GT(ball.transform().position().z, 2.5f);
}

}  // namespace
}  // namespace engine::test
