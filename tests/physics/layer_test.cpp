// Named layers and the layer collision matrix.

#include "platform/physics/layer_mask.h"
#include "tests/physics/physics_fixture.h"

namespace engine::test {
namespace {

// A known name resolves to its slot number and an unknown one to -1, so callers must check the
// result before shifting by it.
TEST(LayerMaskTest, BuiltInAndRegisteredNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);

    // Without a requested slot, RegisterLayer picks one and returns it. The test accepts 8 or
    // above rather than an exact number and uses the returned value from here on.
    const int element = LayerMask::RegisterLayer("LayerTestElement");
    EXPECT_GE(element, 8);
    EXPECT_EQ(LayerMask::RegisterLayer("LayerTestElement"), element);  // same name, same slot
    EXPECT_EQ(LayerMask::LayerToName(element), "LayerTestElement");
    EXPECT_TRUE(LayerMask::RegisterLayer("LayerTestChosen", 30));
    EXPECT_FALSE(LayerMask::RegisterLayer("Clash", 4));  // built-in slots are fixed
    // The unknown name "Nope" adds no bit instead of failing the call. If element is 8, the
    // expected mask is 1 + 256 + 2^30 = 1073742081.
    EXPECT_EQ(LayerMask::GetMask({"Default", "LayerTestElement", "LayerTestChosen", "Nope"}),
              1u | (1u << element) | (1u << 30));
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhetherBodiesCollide) {
    const int ghost = LayerMask::RegisterLayer("LayerTestGhost");
    physics.SetLayerCollision(ghost, LayerMask::kDefault, false);
    EXPECT_FALSE(physics.GetLayerCollision(LayerMask::kDefault, ghost));  // symmetric
    // Switching off one pair leaves the layer's collisions with itself on.
    EXPECT_TRUE(physics.GetLayerCollision(ghost, ghost));
    Floor();
    GameObject& solid = world().CreateObject("solid");
    GameObject& passer = world().CreateObject("passer");
    for (GameObject* o : {&solid, &passer}) {
        o->transform().SetPosition({o == &solid ? -2.0f : 2.0f, 1, 0});
        o->AddComponent<SphereCollider>();
        o->AddComponent<Rigidbody>();
    }
    // The layer changes after the collider and body were added, so the physics side has to pick up
    // a later change.
    passer.SetLayer(ghost);
    RunSeconds(1.0);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
    // One second of free fall from y = 1 covers about 4.9, which leaves plenty of margin below -1.
    EXPECT_LT(passer.transform().position().y, -1.0f);  // fell through the floor

    // Turning the pair back on lets it rest again.
    physics.SetLayerCollision(ghost, LayerMask::kDefault, true);
    passer.transform().SetPosition({2, 1, 0});
    // The passer is still falling fast, and moving its Transform is not relied on to stop it.
    // Without the reset it could hit the floor at speed and not be settled in time.
    passer.GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    RunSeconds(1.0);
    EXPECT_NEAR(passer.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, GravityIsSettableAndReadable) {
    EXPECT_EQ(physics.gravity(), Vec3(0, -9.81f, 0));
    EXPECT_EQ(Physics::gravity(), physics.gravity());
    Physics::SetGravity({0, -2, 0});
    EXPECT_EQ(physics.gravity(), Vec3(0, -2, 0));
    GameObject& ball = world().CreateObject("ball");
    ball.transform().SetPosition({0, 10, 0});
    ball.AddComponent<SphereCollider>();
    auto& body = ball.AddComponent<Rigidbody>();
    RunSteps(10);
    // Speed grows by 2 * fixedDeltaTime per step; a step of 0.02 would give -0.4 after ten. There
    // is no floor in this test, so nothing interrupts the fall.
    EXPECT_NEAR(body.velocity().y, -2.0f * 10 * engine.clock().fixedDeltaTime(), 1e-3f);
    body.SetUseGravity(false);
    const float before = body.velocity().y;
    RunSteps(5);
    EXPECT_NEAR(body.velocity().y, before, 1e-4f);
}

}  // namespace
}  // namespace engine::test
