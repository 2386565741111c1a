/*
 * Checks the small value helpers (shuffling, time formatting, clamping, list insertion, vector
 * geometry) by plain input and output, and the hierarchy helpers on small object trees. The value
 * tests need no engine, while the hierarchy tests build their tree in the world of the EngineTest
 * fixture. What matters in the latter is the search order, how far a search reaches, and whether
 * the starting object itself counts. Removal by DestroyAllChildren is checked only after a frame
 * has run.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/game_helper.h"
#include "common/transform_utils.h"
#include "platform/core/log.h"
#include "tests/core/engine_fixture.h"

namespace game {
namespace {

using engine::test::EngineTest;

TEST(Shuffle, KeepsASingleElementAndReachesEveryPermutationOfThree) {
    std::vector<int> one = {7};
    Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // The fixed seed makes the run repeatable. An even shuffle would hit each of the 6 orders
    // about 100 times in 600 tries, so a missing one points at the shuffle and not at bad luck.
    engine::Rng rng(5);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> three = {1, 2, 3};
        Shuffle(three, rng);
        seen.insert(three);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(Formatting, TimesAndSmallHelpers) {
    EXPECT_EQ(FormatTimeMMSS(65), "01:05");
    EXPECT_EQ(FormatTimeMMSS(600), "10:00");
    EXPECT_EQ(FormatTimeMMSS(0), "00:00");
    // 3725 is 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(FormatTimeHHMMSS(3725), "01:02:05");
    EXPECT_EQ(Claim(5, 0, 3), 3);
    EXPECT_EQ(Claim(-1.5f, 0.0f, 3.0f), 0.0f);
    std::vector<std::string> list = {"a", "b", "c"};
    // The last argument is the index the new element takes; "b" and "c" move back by one.
    Add(list, std::string("d"), 1);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "d", "b", "c"}));
    EXPECT_FLOAT_EQ(Pow(2.0f, 3), 8.0f);
    EXPECT_FLOAT_EQ(Pow(2.0f, 0), 1.0f);
}

TEST(Geometry, BezierProjectionAndTruncate) {
    const engine::Vec3 points[] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    // Halfway along a quadratic curve the weights are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 *
    // 2 = 1 and y = 0.5 * 2 = 1.
    const engine::Vec3 mid = BezierPoint(points, 0.5f);
    EXPECT_NEAR(mid.x, 1.0f, 1e-5f);
    EXPECT_NEAR(mid.y, 1.0f, 1e-5f);
    const engine::Vec2 foot = PointProjection({1, 5}, {0, 0}, {4, 0});
    EXPECT_NEAR(foot.x, 1.0f, 1e-5f);
    EXPECT_NEAR(foot.y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(Truncate({10, 0, 0}, 2)), 2.0f, 1e-5f);
    EXPECT_NEAR(glm::length(Truncate({1, 0, 0}, 2)), 1.0f, 1e-5f) << "shorter vectors are kept";
    // Angles are in degrees and turn counter-clockwise: the x axis lands on the y axis.
    const engine::Vec2 r = Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.y, 1.0f, 1e-5f);
}

TEST_F(EngineTest, ChildLookupsBreadthFirstDepthFirstAndPaths) {
    // root ─ a ─ aa ─ target (deep)
    //      └ b ─ target (shallow)
    engine::GameObject& root = world().CreateObject("root");
    engine::GameObject& a = world().CreateObject("a", &root.transform());
    engine::GameObject& b = world().CreateObject("b", &root.transform());
    engine::GameObject& aa = world().CreateObject("aa", &a.transform());
    engine::GameObject& deepTarget = world().CreateObject("target", &aa.transform());
    engine::GameObject& shallowTarget = world().CreateObject("target", &b.transform());

    EXPECT_EQ(FindDeepChild(root.transform(), "target"), &shallowTarget.transform())
        << "breadth first finds the shallower match";
    EXPECT_EQ(FindChildDepthFirst(root.transform(), "target"), &deepTarget.transform())
        << "depth first finds the match inside the first child";
    // "target" is not a direct child of "a" but sits below "aa", so a path segment may match at
    // any depth under the one before it.
    EXPECT_EQ(FindDeepChildPath(root.transform(), "a/target"), &deepTarget.transform());
    // "aa" exists, but under "a"; the search for a segment must not leave the branch found so far.
    EXPECT_EQ(FindDeepChildPath(root.transform(), "b/aa"), nullptr);
    EXPECT_EQ(FindAllNamed(root.transform(), "target").size(), 2u);
    EXPECT_EQ(FindAllStartingWith(root.transform(), "a").size(), 2u);

    // The capture has to exist before the failing lookup, whose message it is meant to hold.
    engine::Log::Capture capture;
    EXPECT_EQ(FindDeepChild(root.transform(), "nobody", true), nullptr);
    EXPECT_TRUE(capture.Contains("Not found object with name \"nobody\""));

    // The last argument names the one child to spare, so "b" survives while "a" goes with
    // everything below it.
    DestroyAllChildren(root.transform(), false, &b.transform());
    RunFrames(1);
    EXPECT_EQ(root.transform().childCount(), 1);
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
}

class Tagged : public engine::Behaviour {};

TEST_F(EngineTest, ComponentHelpersOverTheHierarchy) {
    engine::GameObject& root = world().CreateObject("root");
    engine::GameObject& child = world().CreateObject("child", &root.transform());
    root.AddComponent<Tagged>();
    child.AddComponent<Tagged>();
    // Root and child both carry the component, so a count of 1 shows that the starting object is
    // left out.
    EXPECT_EQ(GetComponentsOnlyInChildren<Tagged>(root).size(), 1u);
    EXPECT_EQ(GetComponentsOnlyInParents<Tagged>(child).size(), 1u);
    Tagged& existing = GetOrAddComponent<Tagged>(root);
    EXPECT_EQ(&existing, root.GetComponent<Tagged>());
    // Here the starting object does count: one component on the root and one on the child. A
    // second one added by GetOrAddComponent would make it three.
    EXPECT_EQ(RemoveComponentsInChildren<Tagged>(root, true), 2);
    EXPECT_EQ(root.GetComponentInChildren<Tagged>(true), nullptr);
}

}  // namespace
}  // namespace game
