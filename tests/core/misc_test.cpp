/*
 * Checks the random generator, the frame clock, the phase hooks and the subsystem lookup. The
 * generator tests use fixed seeds and need no engine, so their statistical bounds give the same
 * result on each run. The others step the fixture's engine, where 90 frames make one second of
 * unscaled time.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/random.h"
#include "tests/core/engine_fixture.h"

namespace engine::test {
namespace {

TEST(RandomTest, IntRangeExcludesUpperBoundAndCoversEveryValue) {
    Rng rng(42);
    std::map<int, int> seen;
    for (int i = 0; i < 10000; ++i)
        ++seen[rng.Range(3, 7)];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.begin()->first, 3);
    EXPECT_EQ(seen.rbegin()->first, 6);
    // Four values share 10000 draws, about 2500 each, so 2000 leaves ample slack.
    for (const auto& [value, count] : seen)
        EXPECT_GT(count, 2000) << value;
    EXPECT_EQ(rng.Range(5, 5), 5);
    // An empty or reversed range returns the lower argument instead of failing.
    EXPECT_EQ(rng.Range(5, 2), 5);
    EXPECT_GE(rng.Range(-10, -8), -10);
}

TEST(RandomTest, RealRangeIncludesBothBoundsAndSeedsRepeat) {
    Rng rng(7);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = rng.Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    // With 200000 draws, about 20 should land within 1e-4 of each end.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    Rng a(99), b(99), c(100);
    EXPECT_EQ(a.NextU32(), b.NextU32());
    EXPECT_NE(Rng(99).NextU32(), c.NextU32());
    const float r = Rng(3).Range(2.0f, 4.0f);
    EXPECT_GE(r, 2.0f);
    EXPECT_LE(r, 4.0f);
}

TEST_F(EngineTest, ClockScalesAndStepsFromAnAccumulator) {
    RunFrames(90);
    EXPECT_NEAR(engine.clock().time(), 1.0, 1e-9);
    EXPECT_EQ(engine.clock().fixedStepCount(), 50u);
    Time::SetTimeScale(0.5f);
    RunFrames(90);
    EXPECT_NEAR(engine.clock().time(), 1.5, 1e-9);
    EXPECT_NEAR(engine.clock().unscaledTime(), 2.0, 1e-9);
    // The first second gave 50 fixed steps, or 0.02 s each. At half scale the next 90 frames add
    // 0.5 s of game time, hence 25 more.
    EXPECT_EQ(engine.clock().fixedStepCount(), 75u);
    // A long hitch is clamped to the maximum delta, so it cannot snowball.
    engine.Frame(5.0);
    // The half time scale is still set: the frame is clamped first and scaled afterwards.
    EXPECT_NEAR(Time::deltaTime(), engine.clock().maximumDeltaTime() * 0.5f, 1e-6);
}

TEST_F(EngineTest, HooksRunInTheirPhaseAndOrder) {
    std::vector<std::string> order;
    // Registered out of order on purpose: phase decides first, then the lower number within a
    // phase, so -5 runs before 10.
    engine.AddHook(FramePhase::Render, [&] { order.push_back("render"); });
    engine.AddHook(
        FramePhase::AfterUpdate, [&] { order.push_back("tweens"); }, 10);
    engine.AddHook(
        FramePhase::AfterUpdate, [&] { order.push_back("first"); }, -5);
    const HookId input = engine.AddHook(FramePhase::Input, [&] { order.push_back("input"); });
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "first", "tweens", "render"}));
    engine.RemoveHook(input);
    order.clear();
    RunFrames(1);
    EXPECT_EQ(order.front(), "first");
}

TEST_F(EngineTest, SubsystemsAreFoundByType) {
    struct Physics : Subsystem {
        int steps = 0;
    };
    EXPECT_EQ(engine.Get<Physics>(), nullptr);
    engine.Emplace<Physics>().steps = 3;
    ASSERT_NE(engine.Get<Physics>(), nullptr);
    EXPECT_EQ(engine.Get<Physics>()->steps, 3);
}

}  // namespace
}  // namespace engine::test
