// Rays, line casts, sphere casts and sphere overlaps against a small fixed scene.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/layer_mask.h"
#include "tests/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Along +z from the origin: an "Ignore Raycast" box at z = 2, a trigger at z = 3, a wall at
// z = 5 and an enemy-layer box at z = 10. Off to the side (x = 5), a kinematic body whose
// collider sits on a child.
class QueryTest : public PhysicsTest {
  protected:
    // The faces that rays along +z meet are half a depth before each centre: ignored at 1.5,
    // trigger at 2.75, wall at 4.5 and enemy at 9.5. The distances expected in the tests below
    // come from these numbers, so moving or resizing a box means updating them.
    void SetUp() override {
        // Registering a name again returns the same slot, so repeating this for each test is fine.
        enemyLayer = LayerMask::RegisterLayer("QueryEnemy");
        Box("ignored", {0, 0, 2}, {2, 2, 1}).SetLayer(LayerMask::kIgnoreRaycast);
        Box("trigger", {0, 0, 3}, {2, 2, 0.5f}, true);
        Box("wall", {0, 0, 5}, {2, 2, 1});
        Box("enemy", {0, 0, 10}, {2, 2, 1}).SetLayer(enemyLayer);
        GameObject& body = world().CreateObject("body");
        body.transform().SetPosition({5, 0, 0});
        body.AddComponent<Rigidbody>().SetIsKinematic(true);
        GameObject& child = world().CreateObject("bodyChild", &body.transform());
        // The offset is local to the body at x = 5, so the sphere's centre is at (5, 0, 4) and its
        // near surface at z = 3.5.
        child.transform().SetLocalPosition({0, 0, 4});
        child.AddComponent<SphereCollider>().SetRadius(0.5f);
        // High above: a capsule lying along x, 3 long.
        GameObject& capsule = world().CreateObject("capsule");
        capsule.transform().SetPosition({0, 8, 0});
        auto& shape = capsule.AddComponent<CapsuleCollider>();
        shape.SetRadius(0.5f);
        shape.SetHeight(3.0f);
        // Direction 0 selects the x axis. The height includes the round ends, so the shape spans x
        // from -1.5 to 1.5 and y from 7.5 to 8.5.
        shape.SetDirection(0);
    }
    int enemyLayer = -1;
};

// One row of the raycast table. When expected is null, distance and body are not looked at.
struct RayCase {
    const char* label;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::uint32_t mask;  // 0: the enemy layer only
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* expected;  // nullptr: no hit
    float distance;
    const char* body;  // expected rigidbody's object, or nullptr
};

// Each row casts one ray and checks the nearest accepted hit. The first four rows differ only in
// trigger handling: UseGlobal follows Physics::queriesHitTriggers, while Ignore and Collide
// override it in either direction.
TEST_F(QueryTest, RaycastFindsTheNearestHitAllowedByMaskAndTriggerRule) {
    using Q = QueryTriggerInteraction;
    // This mask leaves out the Ignore Raycast layer, which is why the box at z = 2 is passed over
    // unless a row uses kEverything.
    const std::uint32_t def = Physics::kDefaultRaycastLayers;
    const RayCase cases[] = {
        {"default hits the trigger",
         {0, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         def,
         Q::UseGlobal,
         true,
         "trigger",
         2.75f,
         nullptr},
        {"ignore triggers",
         {0, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         def,
         Q::Ignore,
         true,
         "wall",
         4.5f,
         nullptr},
        {"global switch off",
         {0, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         def,
         Q::UseGlobal,
         false,
         "wall",
         4.5f,
         nullptr},
        {"collide overrides global",
         {0, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         def,
         Q::Collide,
         false,
         "trigger",
         2.75f,
         nullptr},
        {"everything sees Ignore Raycast",
         {0, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         LayerMask::kEverything,
         Q::UseGlobal,
         true,
         "ignored",
         1.5f,
         nullptr},
        {"enemy mask only",
         {0, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         0,
         Q::UseGlobal,
         true,
         "enemy",
         9.5f,
         nullptr},
        {"too short", {0, 0, 0}, {0, 0, 1}, 2.5f, def, Q::UseGlobal, true, nullptr, 0, nullptr},
        {"unnormalised direction",
         {0, 0, 0},
         {0, 0, 7},
         3.0f,
         def,
         Q::UseGlobal,
         true,
         "trigger",
         2.75f,
         nullptr},
        {"away from everything",
         {0, 0, 0},
         {0, 0, -1},
         Physics::kInfinity,
         def,
         Q::UseGlobal,
         true,
         nullptr,
         0,
         nullptr},
        {"collider on a body's child",
         {5, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         def,
         Q::UseGlobal,
         true,
         "bodyChild",
         3.5f,
         "body"},
        {"capsule end on",
         {0, 8, -5},
         {0, 0, 1},
         Physics::kInfinity,
         def,
         Q::UseGlobal,
         true,
         "capsule",
         4.5f,
         nullptr},
        {"zero direction",
         {0, 0, 0},
         {0, 0, 0},
         Physics::kInfinity,
         def,
         Q::UseGlobal,
         true,
         nullptr,
         0,
         nullptr},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The switch is static and therefore shared by every query, so it is set just for the one
        // cast below.
        Physics::queriesHitTriggers = c.globalHitsTriggers;
        // A mask of 0 in the table stands for the layer registered in SetUp. If that slot were 8,
        // the mask would be 256.
        const std::uint32_t mask = c.mask == 0 ? 1u << enemyLayer : c.mask;
        const auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance, mask, c.triggers);
        // Restored before any assertion, because a failing ASSERT returns from the test at once
        // and would leave the switch changed for later tests.
        Physics::queriesHitTriggers = true;
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
        // Bullet casts rays against round shapes to within a few millimetres.
        EXPECT_NEAR(hit->distance, c.distance, 1e-2f);
        // Distance is in world units whatever the direction's length. With direction (0, 0, 7) and
        // a limit of 3 the trigger is still hit at 2.75, and the point must lie that far from the
        // origin.
        EXPECT_NEAR(glm::length(hit->point - c.origin), c.distance, 1e-2f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-2f);  // every surface hit here looks back along -z
        // The transform is that of the collider's own object, even when the rigidbody sits on a
        // parent, as in the bodyChild row.
        EXPECT_EQ(hit->transform, &hit->collider->transform());
        if (c.body == nullptr) {
            EXPECT_EQ(hit->rigidbody, nullptr);
        } else {
            // ASSERT rather than EXPECT, since the next line dereferences the pointer.
            ASSERT_NE(hit->rigidbody, nullptr);
            EXPECT_EQ(hit->rigidbody->gameObject().name(), c.body);
        }
    }
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    // With the default arguments triggers count and the Ignore Raycast box does not, leaving hits
    // at 2.75, 4.5 and 9.5.
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    std::vector<std::string> names;
    for (const auto& h : hits)
        names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"trigger", "wall", "enemy"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);

    // Room for two while three shapes lie on the ray: the call fills the buffer, returns 2 and
    // keeps the nearest hits, so the enemy is the one dropped.
    std::array<RaycastHit, 2> two{};
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, two), 2);
    EXPECT_EQ(two[1].collider->gameObject().name(), "wall");
}

TEST_F(QueryTest, CapsulesLieAlongTheirDirectionAxis) {
    // Along x the capsule reaches x = -1.5; standing up it would only reach x = -0.5.
    const auto hit = Physics::Raycast({-5, 8, 0}, {1, 0, 0});
    ASSERT_TRUE(hit.has_value());
    // From x = -5 to the rounded end at -1.5 is 3.5; an upright capsule would give 4.5.
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    // The ray ends at y = 8.6, just above the lying capsule's top at 8.5. An upright one would
    // reach 9.5 and be hit.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 1.4f).has_value());
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
    const auto toTrigger = Physics::Linecast({0, 0, 0}, {0, 0, 4});
    ASSERT_TRUE(toTrigger.has_value());
    EXPECT_EQ(toTrigger->collider->gameObject().name(), "trigger");
    // With triggers ignored nothing is left on the segment, because it ends at z = 4, half a unit
    // short of the wall's face.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}, Physics::kDefaultRaycastLayers,
                                   QueryTriggerInteraction::Ignore)
                     .has_value());
    const auto toWall = Physics::Linecast({0, 0, 0}, {0, 0, 6}, Physics::kDefaultRaycastLayers,
                                          QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(toWall.has_value());
    EXPECT_EQ(toWall->collider->gameObject().name(), "wall");
}

// One row of the overlap table. The order of expected matters, as the names are compared as a
// sequence.
struct OverlapCase {
    const char* label;
    Vec3 centre;
    float radius;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expected;  // in creation order
};

// Runs each row through the three forms of the query, which must agree: the returned list, the
// fixed buffer and the yes-or-no check. In the bodyChild row the sphere centres are 0.9 apart and
// the radii add up to 1.0, so they just overlap. The empty-space sphere reaches y = 6, well below
// the capsule's underside at 7.5.
TEST_F(QueryTest, OverlapSphereListsShapesTouchingTheSphere) {
    using Q = QueryTriggerInteraction;
    const std::uint32_t all = LayerMask::kEverything;
    const OverlapCase cases[] = {
        {"inside the trigger only", {0, 0, 3}, 0.1f, all, Q::UseGlobal, {"trigger"}},
        // Shapes, not centres: the wall's face is 1.5 away, its centre 2.
        {"reaches the faces", {0, 0, 3}, 1.6f, all, Q::UseGlobal, {"ignored", "trigger", "wall"}},
        {"triggers ignored", {0, 0, 3}, 1.6f, all, Q::Ignore, {"ignored", "wall"}},
        {"masked",
         {0, 0, 3},
         1.6f,
         Physics::kDefaultRaycastLayers,
         Q::UseGlobal,
         {"trigger", "wall"}},
        {"a body's child", {5, 0, 4.9f}, 0.5f, all, Q::UseGlobal, {"bodyChild"}},
        {"empty space", {0, 5, 0}, 1.0f, all, Q::UseGlobal, {}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> names;
        for (Collider* found : Physics::OverlapSphere(c.centre, c.radius, c.mask, c.triggers))
            names.push_back(found->gameObject().name());
        EXPECT_EQ(names, c.expected);

        // Smaller than the longest expected list on purpose. For the row with three shapes the
        // call must return 2 and hold the first two in creation order.
        std::array<Collider*, 2> buffer{};
        const int n =
            Physics::OverlapSphereNonAlloc(c.centre, c.radius, buffer, c.mask, c.triggers);
        EXPECT_EQ(n, static_cast<int>(std::min<std::size_t>(c.expected.size(), buffer.size())));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(buffer[i]->gameObject().name(), c.expected[i]);
        EXPECT_EQ(Physics::CheckSphere(c.centre, c.radius, c.mask, c.triggers),
                  !c.expected.empty());
    }
}

// No frame or step runs between the move and the cast, so the query itself has to take in the new
// Transform. A stale pose would give 4.5 instead of 7.5.
TEST_F(QueryTest, QueriesSeeAColliderMovedByItsTransformAtOnce) {
    GameObject& wall = *world().Find("wall");
    wall.transform().SetPosition({0, 0, 8});
    const auto hit =
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

TEST_F(QueryTest, AColliderMovedToNaNIsReportedOnceAndLeftWhereItWas) {
    // Collects the log output from here on, so the errors can be counted at the end.
    Log::Capture capture;
    GameObject& trigger = *world().Find("trigger");
    trigger.transform().SetPosition({std::nanf(""), 0, 3});
    GameObject& body = *world().Find("body");
    // The NaN is set on the body, while the collider is on its child, so this covers a bad pose
    // inherited through the hierarchy.
    body.transform().SetPosition({5, std::nanf(""), 0});
    // Several steps run with the bad poses still in place, which would show an error repeated per
    // step.
    RunSteps(3);
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "trigger");  // at its last good pose
    EXPECT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}).has_value());
    // One error for each of the two moved objects. It is counted after the casts, so queries must
    // not report the same pose again either.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST_F(QueryTest, SphereCastHitsWhatARayWouldMissBeside) {
    // A ray at x = 1.2 passes beside the wall (half width 1); a sphere of radius 0.5 does not.
    EXPECT_FALSE(Physics::Raycast({1.2f, 0, 3.9f}, {0, 0, 1}).has_value());
    // The gap to the wall's side is 0.2, less than the radius. Starting at z = 3.9 keeps the
    // sphere, which spans 3.4 to 4.4, clear of both the trigger's far face at 3.25 and the wall's
    // near face at 4.5 at the outset.
    const auto hit = Physics::SphereCast({1.2f, 0, 3.9f}, 0.5f, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "wall");
}

// Uses plain TEST because the fixture would install a physics world. The static queries must then
// return empty results, although a box collider stands at the origin where they look.
TEST(PhysicsWithoutWorld, QueriesFindNothing) {
    Engine bare;
    bare.world().CreateObject("box").AddComponent<BoxCollider>();
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}).has_value());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, -5}, {0, 0, 1}).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 3).empty());
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3, buffer), 0);
}

}  // namespace
}  // namespace engine::test
