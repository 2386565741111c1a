// Rigid bodies: falling and resting, kinematic switching, forces, constraints, drag, transform
// teleports and collision callbacks with contact points.

#include "tests/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Takes the world as an argument so that a test with its own engine can use it too. The object is
// placed before its components are added, so they start at that position. The collider keeps its
// default size, a unit cube, which is why boxes here come to rest with y at 0.5 on a floor at y =
// 0.
GameObject& DynamicBox(World& world, const std::string& name, Vec3 position, float mass = 1.0f) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>();
    o.AddComponent<Rigidbody>().SetMass(mass);
    return o;
}

TEST_F(PhysicsTest, ADynamicBoxFallsAndRestsOnTheFloor) {
    Floor();
    GameObject& box = DynamicBox(world(), "box", {0, 3, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    RunSeconds(0.3);
    EXPECT_LT(box.transform().position().y, 3.0f);  // the Transform follows the body
    EXPECT_LT(body.velocity().y, -1.0f);
    // Long enough to land, settle and fall asleep; the last check needs the body to have been at
    // rest for a while.
    RunSeconds(3.0);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(body.speed(), 0.05f);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(PhysicsTest, SleepingBodiesStayPutUntilWoken) {
    GameObject& box = DynamicBox(world(), "box", {0, 5, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.Sleep();
    RunSeconds(0.5);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_FLOAT_EQ(box.transform().position().y, 5.0f);
    body.WakeUp();
    RunSeconds(0.5);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_LT(box.transform().position().y, 4.0f);
}

TEST(PhysicsDeterminism, TheSameSceneRunsTheSameTwice) {
    // Each call builds its own engine, so no body or contact of one run can reach the other. The
    // fixture's single engine couldn't give that, hence TEST and not TEST_F.
    auto run = [] {
        Engine engine;
        PhysicsWorld::Install(engine);
        World& world = engine.world();
        GameObject& floor = world.CreateObject("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        std::vector<Transform*> boxes;
        // The offsets and tilts make the boxes strike one another and tumble, where a change in
        // contact order would soon show. Box 11, for example, starts at (0.6, 13.1, 0.2), turned
        // 110 degrees about x and 55 about y.
        for (int i = 0; i < 12; ++i) {
            GameObject& o =
                DynamicBox(world, "box", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
            o.transform().SetEulerAngles({10.0f * i, 5.0f * i, 0});
            boxes.push_back(&o.transform());
        }
        for (int i = 0; i < 180; ++i)
            engine.Frame(1.0 / 90.0);
        // Positions are copied out because the transforms die with the engine when the lambda
        // returns.
        std::vector<Vec3> poses;
        for (Transform* t : boxes)
            poses.push_back(t->position());
        return poses;
    };
    const std::vector<Vec3> first = run();
    const std::vector<Vec3> second = run();
    EXPECT_EQ(first, second);                 // bit for bit
    // Box 0 starts at exactly (0, 1, 0), so a simulation that did nothing would fail here although
    // its two runs matched.
    EXPECT_NE(first.front(), Vec3(0, 1, 0));  // and something did happen
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreGravityAndFollowTheirTransform) {
    Floor();
    GameObject& box = DynamicBox(world(), "box", {0, 3, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetIsKinematic(true);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(box.transform().position().y, 3.0f);

    body.SetIsKinematic(false);
    RunSeconds(0.5);
    const float fallen = box.transform().position().y;
    EXPECT_LT(fallen, 2.0f);

    body.SetIsKinematic(true);
    EXPECT_EQ(body.velocity(), Vec3(0));
    // A kinematic body takes up its Transform at the next step, so body.position() is compared
    // after one step. The half second that follows shows that it holds its height with no fall
    // speed left over.
    box.transform().SetPosition({2, 4, 0});
    RunSteps(1);
    EXPECT_NEAR(body.position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(body.position().y, 4.0f, 1e-5f);
    RunSeconds(0.5);
    EXPECT_NEAR(box.transform().position().y, 4.0f, 1e-5f);

    body.MovePosition({3, 4, 0});
    RunSteps(1);
    EXPECT_NEAR(box.transform().position().x, 3.0f, 1e-5f);
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    Floor();
    GameObject& ball = world().CreateObject("ball");
    ball.transform().SetPosition({0, 0.5f, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    GameObject& pusher = DynamicBox(world(), "pusher", {-2, 0.5f, 0});
    pusher.GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The pusher advances 0.05 m per step, from x = -2 to x = 1, so its front face ends at 1.5. It
    // meets the ball after about 20 steps; small moves sweep it into contact where one jump could
    // pass over.
    for (int i = 0; i < 60; ++i) {
        pusher.GetComponent<Rigidbody>()->MovePosition({-2.0f + 0.05f * (i + 1), 0.5f, 0});
        RunSteps(1);
    }
    EXPECT_GT(ball.transform().position().x, 0.5f);
}

struct ForceCase {
    const char* label;
    ForceMode mode;
    RigidbodyConstraints constraints;
    Vec3 expectedVelocity;  // after one step, in units of the applied vector
};

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDefined) {
    // With a mass of 1, Force would equal Acceleration and Impulse would equal VelocityChange.
    // With 2, Impulse gives (5, 0, 2) and VelocityChange gives (10, 0, 4), so a mixed-up mode
    // fails.
    const float mass = 2.0f;
    const float dt = engine.clock().fixedDeltaTime();
    const Vec3 push(10, 0, 4);
    const ForceCase cases[] = {
        {"force", ForceMode::Force, RigidbodyConstraints::None, push / mass * dt},
        {"acceleration", ForceMode::Acceleration, RigidbodyConstraints::None, push * dt},
        {"impulse", ForceMode::Impulse, RigidbodyConstraints::None, push / mass},
        {"velocity change", ForceMode::VelocityChange, RigidbodyConstraints::None, push},
        {"frozen x", ForceMode::VelocityChange, RigidbodyConstraints::FreezePositionX,
         Vec3(0, 0, push.z)},
        {"frozen position", ForceMode::Impulse, RigidbodyConstraints::FreezePosition, Vec3(0)},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject& box = DynamicBox(world(), c.label, {0, 10, 0}, mass);
        auto& body = *box.GetComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetConstraints(c.constraints);
        body.AddForce(push, c.mode);
        RunSteps(1);
        EXPECT_NEAR(body.velocity().x, c.expectedVelocity.x, 1e-4f);
        EXPECT_NEAR(body.velocity().y, c.expectedVelocity.y, 1e-4f);
        EXPECT_NEAR(body.velocity().z, c.expectedVelocity.z, 1e-4f);
        RunSteps(1);  // a force lasts one step only
        // A force applied again in the second step would double the x of the first row.
        EXPECT_NEAR(body.velocity().x, c.expectedVelocity.x, 1e-4f);
        world().DestroyImmediate(box);
    }
}

TEST_F(PhysicsTest, TorqueSpinsUnlessRotationIsFrozen) {
    struct TorqueCase {
        const char* label;
        RigidbodyConstraints constraints;
        Vec3 expected;  // degrees per second
    };
    const TorqueCase cases[] = {
        {"free", RigidbodyConstraints::None, {0, 90, 0}},
        {"frozen about y", RigidbodyConstraints::FreezeRotationY, {0, 0, 0}},
        {"frozen about x only", RigidbodyConstraints::FreezeRotationX, {0, 90, 0}},
    };
    for (const TorqueCase& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject& box = DynamicBox(world(), c.label, {0, 10, 0});
        auto& body = *box.GetComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        body.SetConstraints(c.constraints);
        // VelocityChange sets the spin without regard to the box's inertia, so the expected values
        // need no inertia tensor.
        body.AddTorque({0, 90, 0}, ForceMode::VelocityChange);
        RunSteps(5);
        EXPECT_NEAR(body.angularVelocity().y, c.expected.y, 1e-2f);
        // Five steps of 90 degrees per second turn the box by 9 degrees about y.
        const float turned = glm::degrees(glm::angle(box.transform().rotation()));
        EXPECT_NEAR(turned, c.expected.y * 5 * engine.clock().fixedDeltaTime(), 0.05f);
        world().DestroyImmediate(box);
    }
}

TEST_F(PhysicsTest, MoveRotationTurnsAKinematicBodyAtTheNextStep) {
    GameObject& box = DynamicBox(world(), "box", {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetIsKinematic(true);
    const Quat target = QuatFromEuler({0, 45, 0});
    body.MoveRotation(target);
    // The call just stores the target: the Transform still has its start rotation. A quaternion
    // and its negative are the same rotation, hence abs(). A dot product of 1 is a match, while
    // rotations 45 degrees apart give cos(22.5°), about 0.924.
    EXPECT_NEAR(std::abs(glm::dot(box.transform().rotation(), kIdentityRotation)), 1.0f, 1e-6f);
    RunSteps(1);
    EXPECT_NEAR(std::abs(glm::dot(box.transform().rotation(), target)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(body.rotation(), target)), 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ExplosionPushesBodiesInRangeAwayFromTheCentre) {
    GameObject& near = DynamicBox(world(), "near", {2, 0, 0});
    GameObject& far = DynamicBox(world(), "far", {8, 0, 0});
    for (GameObject* o : {&near, &far}) {
        auto& body = *o->GetComponent<Rigidbody>();
        body.SetUseGravity(false);
        // With radius 4, the near box at distance 2 gets 10 * (1 - 2/4) = 5. The distance runs to
        // its centre; to its nearest face, 1.5 m away, the result would be 6.25. No step follows,
        // so the velocity must change within the call. The far box at 8 lies outside the radius
        // and stays at exactly 0.
        body.AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);
    }
    auto& nearBody = *near.GetComponent<Rigidbody>();
    // Linear falloff: half way to the edge gives half the impulse, on a body of mass 1.
    EXPECT_NEAR(nearBody.velocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(nearBody.velocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(far.GetComponent<Rigidbody>()->velocity(), Vec3(0));

    // Lifting: the centre drops by the upwards modifier, so the push gains an upward part.
    nearBody.SetVelocity(Vec3(0));
    nearBody.AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 1.0f, ForceMode::Impulse);
    // Seen from the lowered centre (0, -1, 0), the box lies in direction (2, 1, 0), so part of the
    // push goes up.
    EXPECT_GT(nearBody.velocity().y, 0.1f);
}

TEST_F(PhysicsTest, DragSlowsABodyEachStep) {
    GameObject& box = DynamicBox(world(), "box", {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetDrag(2.0f);
    body.SetVelocity({4, 0, 0});
    RunSteps(10);
    const float dt = engine.clock().fixedDeltaTime();
    // Each step divides the velocity by 1 + drag * dt. With steps of 0.02 s that makes 4 / 1.04^10
    // = 2.702, whereas exact exponential decay would give 2.681, so the tolerance of 0.001 pins
    // this formula.
    EXPECT_NEAR(body.velocity().x, 4.0f * std::pow(1.0f / (1.0f + 2.0f * dt), 10.0f), 1e-3f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    GameObject& box = DynamicBox(world(), "box", {0, 10, 0});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    RunSteps(1);
    box.transform().SetPosition({5, 10, 0});
    RunSteps(1);
    // The step takes over the new position first and then moves the body on by its velocity: with
    // a step of 0.02 s, 5 + 1 * 0.02 = 5.02. The distance travelled in the first step is dropped.
    EXPECT_NEAR(body.position().x, 5.0f + engine.clock().fixedDeltaTime(), 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, CollisionEnterCarriesContactsOnBothObjectsAndExitFollows) {
    GameObject& floor = Floor();
    auto& floorLog = floor.AddComponent<ContactRecorder>();
    GameObject& box = DynamicBox(world(), "box", {0, 2, 0});
    auto& boxLog = box.AddComponent<ContactRecorder>();
    RunSeconds(1.5);

    // One enter, although the box goes on touching the floor for many steps. The assert also
    // guards the reads of lastCollision that follow.
    ASSERT_EQ(boxLog.collisionEnters, 1);
    ASSERT_EQ(floorLog.collisionEnters, 1);
    EXPECT_EQ(boxLog.lastOther, "floor");
    EXPECT_EQ(floorLog.lastOther, "box");
    const Collision& hit = boxLog.lastCollision;
    EXPECT_EQ(hit.rigidbody, nullptr);  // the floor is static
    EXPECT_EQ(floorLog.lastCollision.rigidbody, box.GetComponent<Rigidbody>());
    ASSERT_GT(hit.contactCount, 0);
    // The contact starts on the step the box reaches the floor, so it may have sunk in by up to
    // one step of its fall.
    const float oneStepOfFall = std::abs(hit.relativeVelocity.y) * engine.clock().fixedDeltaTime();
    for (const ContactPoint& p : hit.contacts()) {
        EXPECT_LE(p.point.y, 0.01f);
        EXPECT_GE(p.point.y, -oneStepOfFall);
        EXPECT_LE(std::abs(p.point.x), 0.51f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // the box is pushed up
        EXPECT_EQ(p.thisCollider, box.GetComponent<BoxCollider>());
    }
    // The same contact seen from the floor: the normal points towards the object that holds the
    // record, so its sign flips.
    EXPECT_NEAR(floorLog.lastCollision.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(hit.relativeVelocity.y, -1.0f);  // it was falling onto the floor
    EXPECT_EQ(boxLog.collisionExits, 0);

    // Kinematic first, so the box stays where it is put and doesn't start falling back to the
    // floor.
    box.GetComponent<Rigidbody>()->SetIsKinematic(true);
    box.transform().SetPosition({0, 3, 0});
    RunSteps(2);
    EXPECT_EQ(boxLog.collisionExits, 1);
    EXPECT_EQ(floorLog.collisionExits, 1);
}

TEST_F(PhysicsTest, CollidersAddedBeforeOrAfterTheBodyJoinIt) {
    Floor();
    GameObject& a = world().CreateObject("bodyFirst");
    a.transform().SetPosition({-2, 2, 0});
    a.AddComponent<Rigidbody>();
    a.AddComponent<BoxCollider>();
    GameObject& b = world().CreateObject("colliderFirst");
    b.transform().SetPosition({2, 2, 0});
    b.AddComponent<BoxCollider>();
    b.AddComponent<Rigidbody>();
    RunSeconds(2.0);
    for (GameObject* o : {&a, &b}) {
        EXPECT_EQ(o->GetComponent<BoxCollider>()->attachedRigidbody(),
                  o->GetComponent<Rigidbody>());
        EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);
    }
    // Without its body the collider stays where it is, as a static one.
    world().DestroyImmediate(*b.GetComponent<Rigidbody>());
    EXPECT_EQ(b.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // The ray goes down at x = 2, where this box came to rest. It must meet the box's collider
    // before the floor, which proves that the shape outlived its body.
    const auto hit = Physics::Raycast({2, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, b.GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, ScaleStretchesShapes) {
    GameObject& box = Box("scaled", {0, 0, 0}, {1, 1, 1});
    // No step runs between the scaling and the ray, so the shape must be up to date for the query.
    // Four times as wide, it reaches x = -2, 3 m from the ray's start; unscaled, the distance
    // would be 4.5 m.
    box.transform().SetLocalScale({4, 1, 1});
    const auto hit = Physics::Raycast({-5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, MeshCollidersTakeTriangles) {
    // A 4x4 square at y = 0 made of two triangles.
    const Vec3 vertices[] = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    const std::uint32_t indices[] = {0, 2, 1, 0, 3, 2};
    GameObject& ground = world().CreateObject("meshGround");
    auto& mesh = ground.AddComponent<MeshCollider>();
    mesh.SetMesh(vertices, indices);
    EXPECT_EQ(mesh.triangleCount(), 2u);
    GameObject& box = DynamicBox(world(), "box", {0, 2, 0});
    RunSeconds(2.0);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_FALSE(Physics::Raycast({3, 1, 0}, {0, -1, 0}).has_value());  // beside the square
}

TEST_F(PhysicsTest, AConvexMeshColliderCanFallAsADynamicBody) {
    Floor();
    // The eight corners of a unit cube, listed through triangles of its faces.
    std::vector<Vec3> corners;
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: 5 is binary 101 and gives (0.5, -0.5,
    // 0.5).
    for (int i = 0; i < 8; ++i)
        corners.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    const std::uint32_t faces[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    GameObject& block = world().CreateObject("block");
    block.transform().SetPosition({0, 2, 0});
    auto& mesh = block.AddComponent<MeshCollider>();
    // The collider is made convex before the body is added, so the body is never joined to a plain
    // triangle mesh.
    mesh.SetConvex(true);
    mesh.SetMesh(corners, faces);
    block.AddComponent<Rigidbody>();
    RunSeconds(2.5);
    EXPECT_NEAR(block.transform().position().y, 0.5f, 0.015f);
}

}  // namespace
}  // namespace engine::test
