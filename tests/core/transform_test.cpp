/*
 * Checks rotation conventions, the parent and child transform hierarchy, and small math helpers.
 * Angles are in degrees and are read back from quaternions, so vectors are compared component by
 * component within a tolerance. Hierarchy tests set a pose in one space and read it in the other,
 * which exercises the conversion in both directions as well as the cached world matrix.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "tests/core/engine_fixture.h"

namespace engine::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct EulerCase {
    Vec3 in;
    Vec3 expected;  // read back, in [0, 360)
};

TEST(Euler, ReadBackIsNormalisedToZeroTo360) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},       {{0, 450, 0}, {0, 90, 0}},
        {{-30, 0, 0}, {330, 0, 0}},   {{10, 20, 30}, {10, 20, 30}},     {{0, 0, -45}, {0, 0, 315}},
        {{45, 180, 0}, {45, 180, 0}}, {{0, 359.5f, 0}, {0, 359.5f, 0}},
    };
    for (const auto& c : cases) {
        const Vec3 back = EulerFromQuat(QuatFromEuler(c.in));
        SCOPED_TRACE(::testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(back, c.expected, 2e-3f);
        // The tolerance above would accept -0.001 for 0, so the half-open range is checked
        // separately.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(Euler, AxesFollowTheEngineConvention) {
    // Yaw 90 turns forward to the right; pitch 90 turns forward down; roll 90 turns right up.
    ExpectNear(QuatFromEuler({0, 90, 0}) * Vector3::forward, Vector3::right);
    ExpectNear(QuatFromEuler({90, 0, 0}) * Vector3::forward, Vector3::down);
    ExpectNear(QuatFromEuler({0, 0, 90}) * Vector3::right, Vector3::up);
    ExpectNear(LookRotation(Vector3::right) * Vector3::forward, Vector3::right);
}

TEST_F(EngineTest, WorldAndLocalPosesFollowTheHierarchy) {
    GameObject& parent = world().CreateObject("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world().CreateObject("c", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});

    // Local (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then moved by the
    // parent's (10, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), Vector3::right);

    child.transform().SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0). Yaw leaves y alone and the parent's scale of
    // 2 halves it.
    ExpectNear(child.transform().localPosition(), {0, 2, 0});

    // Re-parenting to the root keeps the world pose by default.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), {10, 4, 0});
    ExpectNear(child.transform().eulerAngles(), {0, 90, 0}, 1e-3f);
    // The parent's scale moves into the child's local scale, or the child would shrink on leaving
    // it.
    ExpectNear(child.transform().localScale(), {2, 2, 2});
}

TEST_F(EngineTest, MovingAParentMovesCachedChildren) {
    GameObject& parent = world().CreateObject("p");
    GameObject& child = world().CreateObject("c", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    // This read must come before the parent moves: it fills the cache that the move then has to
    // invalidate.
    ExpectNear(child.transform().position(), {1, 0, 0});  // caches the world matrix
    parent.transform().SetPosition({0, 5, 0});
    ExpectNear(child.transform().position(), {1, 5, 0});
}

TEST_F(EngineTest, SiblingOrderAndFindByPath) {
    GameObject& root = world().CreateObject("root");
    GameObject& a = world().CreateObject("a", &root.transform());
    GameObject& b = world().CreateObject("b", &root.transform());
    GameObject& deep = world().CreateObject("deep", &b.transform());
    EXPECT_EQ(root.transform().Find("b/deep"), &deep.transform());
    EXPECT_EQ(root.transform().Find("a/deep"), nullptr);
    // The children are now b, a, so b is at index 0 and a at 1.
    a.transform().SetAsLastSibling();
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    // With two children the last index is 1, so 5 lands there and the order returns to a, b.
    b.transform().SetSiblingIndex(5);  // clamped to the end
    EXPECT_EQ(root.transform().GetChild(1), &b.transform());
    // A parent cannot become its own descendant's child.
    root.transform().SetParent(&deep.transform());
    // The request is refused and root stays parentless; accepting it would close a loop from root
    // through b and deep back to root.
    EXPECT_EQ(root.transform().parent(), nullptr);
}

TEST(MathHelpers, TableOfSmallFunctions) {
    // The signed shortest turn: 350 to 10 goes 20 forward through 0, not 340 back.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // Only 1 remains, so a step of 3 stops at the target instead of reaching 12.
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_NEAR(Angle(Vector3::forward, Vector3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    float velocity = 0;
    float x = 0;
    // 600 steps of 1/90 s are about 6.7 s, over twenty smoothing times. The velocity variable
    // carries the motion from one call to the next, so it must live outside the loop.
    for (int i = 0; i < 600; ++i)
        x = SmoothDamp(x, 1.0f, velocity, 0.3f, 1.0f / 90.0f);
    EXPECT_NEAR(x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
