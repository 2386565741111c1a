// The race's rules without a scene: clock text, track by season, blade slide, push, jumps,
// the bots' look-ahead and the finishing rank.

#include <gtest/gtest.h>

#include <cmath>

#include "minigames/craft_runner/craft_rules.h"

namespace game::craft {
namespace {

// Seconds are cut, not rounded: 9.6 reads 00:09 and 59.99 reads 00:59. Time below zero is held at
// 00:00.
TEST(CraftRules, ClockTextIsMinutesAndWholeSeconds) {
    struct Case {
        float left;
        const char* text;
    };
    const Case cases[] = {{12.4f, "00:12"}, {9.6f, "00:09"},   {0.0f, "00:00"},
                          {-0.3f, "00:00"}, {59.99f, "00:59"}, {60.0f, "01:00"},
                          {75.2f, "01:15"}, {0.99f, "00:00"},  {600.5f, "10:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClockText(c.left), c.text) << c.left << " s left";
}

// The index is the remainder of seasons by tracks: 5 seasons on 3 tracks give 2, and 9 on 4 give
// 1. A negative season count gives 0, where a plain C++ remainder would be negative, and zero
// tracks also give 0 instead of dividing by zero.
TEST(CraftRules, TrackFollowsTheSeasonsCompleted) {
    struct Case {
        int seasons, tracks, index;
    };
    const Case cases[] = {{0, 3, 0}, {1, 3, 1}, {2, 3, 2},  {3, 3, 0}, {5, 3, 2},
                          {7, 3, 1}, {4, 1, 0}, {-2, 3, 0}, {3, 0, 0}, {9, 4, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TrackIndex(c.seasons, c.tracks), c.index)
            << c.seasons << " seasons, " << c.tracks << " tracks";
    }
}

// A step either moves or turns, never both. The bound test is strict: at exactly 2.0 heading up,
// speed 1 for 0.5 s moves to 2.5, and only the next step, finding x beyond 2, flips the direction
// and leaves x alone.
TEST(CraftRules, SlideStepMovesTurnsAtTheBoundsWithoutMoving) {
    struct Case {
        Slide from;
        float min, max, speed, dt;
        Slide to;
    };
    const Case cases[] = {
        {{0.0f, 1}, -2, 2, 1, 0.5f, {0.5f, 1}},     // toward +x
        {{0.0f, -1}, -2, 2, 1, 0.5f, {-0.5f, -1}},  // toward -x
        {{2.0f, 1}, -2, 2, 1, 0.5f, {2.5f, 1}},     // at the bound still moves (overshoot)
        {{2.1f, 1}, -2, 2, 1, 0.5f, {2.1f, -1}},    // past it: turns, no move
        {{-2.1f, -1}, -2, 2, 1, 0.5f, {-2.1f, 1}},  // past the lower bound
        {{-2.0f, -1}, -2, 2, 3, 0.1f, {-2.3f, -1}},
        {{0.7f, 1}, 0.7f, 0.7f, 1, 0.1f, {0.8f, 1}},  // default bounds
    };
    for (const Case& c : cases) {
        const Slide got = SlideStep(c.from, c.min, c.max, c.speed, c.dt);
        EXPECT_NEAR(got.x, c.to.x, 1e-5f) << "from " << c.from.x << " dir " << c.from.dir;
        EXPECT_EQ(got.dir, c.to.dir) << "from " << c.from.x << " dir " << c.from.dir;
    }
}

TEST(CraftRules, ABladeSwingsAcrossFourUnitsInAboutFourSecondsAPass) {
    const float dt = 1.0f / 90.0f;
    Slide s{0.0f, 1};
    float lo = 0.0f, hi = 0.0f;
    int turns = 0;
    float firstTurn = -1.0f, secondTurn = -1.0f;
    // 1080 steps make 12 s. Starting midway, the blade first turns after about 2 s and again about
    // 4 s later, so both turns fit comfortably.
    for (int i = 0; i < 90 * 12; ++i) {
        const int before = s.dir;
        s = SlideStep(s, -2.0f, 2.0f, 1.0f, dt);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
        // The direction change is the only sign of a turn, since x stays put on that step.
        if (s.dir != before) {
            ++turns;
            if (turns == 1) firstTurn = static_cast<float>(i) * dt;
            if (turns == 2) secondTurn = static_cast<float>(i) * dt;
        }
    }
    EXPECT_GE(turns, 2);
    EXPECT_LE(hi, 2.0f + 2.0f * dt) << "overshoots by at most one frame's move";
    EXPECT_GE(lo, -2.0f - 2.0f * dt);
    // The overshoot and the motionless turning step add a few hundredths of a second to the ideal
    // 4 s, which the tolerance covers.
    EXPECT_NEAR(secondTurn - firstTurn, 4.0f, 0.1f) << "one pass across 4 units at 1 unit/s";
}

// For (3, -4, 0) at force 15: the length is 5, so the direction is (0.6, -0.8, 0). The downward y
// is flipped to 0.8, and a third of the force, 5, scales it to (3, 4, 0). A zero direction must
// give zero, not a division by its length.
TEST(CraftRules, PushIsNormalisedLiftedAndAThirdOfTheForce) {
    struct Case {
        engine::Vec3 dir;
        float force;
        engine::Vec3 impulse;
    };
    const Case cases[] = {
        {{1, 0, 0}, 30, {10, 0, 0}},
        {{4, 0, 0}, 30, {10, 0, 0}},  // the length of dir does not matter
        {{0, -1, 0}, 9, {0, 3, 0}},   // pointing down still lifts
        {{3, -4, 0}, 15, {3, 4, 0}},
        {{0, 0, 0}, 30, {0, 0, 0}},  // no direction, no push
    };
    for (const Case& c : cases) {
        const engine::Vec3 got = PushImpulse(c.dir, c.force);
        EXPECT_NEAR(got.x, c.impulse.x, 1e-4f);
        EXPECT_NEAR(got.y, c.impulse.y, 1e-4f);
        EXPECT_NEAR(got.z, c.impulse.z, 1e-4f);
    }
}

TEST(CraftRules, PushDecaysEachStepAndStopsApplyingBelowTheThreshold) {
    const float dt = 0.02f;
    engine::Vec3 impact{16, 0, 0};
    EXPECT_NEAR(DecayPush(impact, dt).x, 16.0f * (1.0f - 5.0f * dt), 1e-4f);
    int steps = 0;
    // The step cap keeps a decay that never falls below the threshold from hanging the test.
    while (PushApplies(impact) && steps < 1000) {
        impact = DecayPush(impact, dt);
        ++steps;
    }
    // 16 * 0.9^n < 0.2  =>  n = 42
    EXPECT_EQ(steps, 42);
    // The threshold itself does not count as a push, and the next check shows that a purely
    // vertical one does.
    EXPECT_FALSE(PushApplies({0.2f, 0, 0}));
    EXPECT_TRUE(PushApplies({0.0f, 0.21f, 0}));
}

TEST(CraftRules, JumpSpeeds) {
    EXPECT_NEAR(PlayerJumpSpeed(-9.8f), std::sqrt(127.4f), 1e-4f);
    EXPECT_NEAR(PlayerJumpSpeed(-9.8f), 11.29f, 0.01f);
    // Under the player's doubled gravity that is about 3.25 units high.
    const float v = PlayerJumpSpeed(-9.8f);
    // Height is v * v / (2g): 127.4 / 39.2 = 3.25.
    EXPECT_NEAR(v * v / (2.0f * 19.6f), 3.25f, 0.01f);
    struct Case {
        float height, gravity, speed;
    };
    // The speed is the root of 4 * height * gravity's size: 4 * 8 * 9.8 = 313.6, and 4 * 9 * 1 =
    // 36 gives 6. That is the launch speed that reaches the given height under doubled gravity.
    const Case cases[] = {{8, -9.8f, std::sqrt(313.6f)}, {10, -9.8f, 19.799f}, {9, -1, 6}};
    for (const Case& c : cases)
        EXPECT_NEAR(BotJumpSpeed(c.height, c.gravity), c.speed, 1e-3f);
    EXPECT_EQ(PlayerJumpSpeed(1.0f), 0.0f) << "upward gravity gives no jump, not NaN";
}

// What is seen comes first: a trap means veer at any x in the table, even 3.1, and a jump pad or
// nothing means keep. Only for other things does x matter, with the limit of 2.8 inclusive and the
// same on both sides.
TEST(CraftRules, BotLookAheadTable) {
    struct Case {
        SeenKind seen;
        float x;
        LookAhead what;
    };
    const Case cases[] = {
        {SeenKind::Nothing, 3.0f, LookAhead::Keep},
        {SeenKind::JumpPad, 0.0f, LookAhead::Keep},
        {SeenKind::Trap, 0.0f, LookAhead::Veer},
        {SeenKind::Trap, 3.1f, LookAhead::Veer},
        {SeenKind::Other, 2.8f, LookAhead::Straighten},
        {SeenKind::Other, -2.8f, LookAhead::Straighten},
        {SeenKind::Other, 3.2f, LookAhead::Straighten},
        {SeenKind::Other, 2.79f, LookAhead::Keep},
        {SeenKind::Other, -1.0f, LookAhead::Keep},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BotLookAhead(c.seen, c.x), c.what) << static_cast<int>(c.seen) << " at x " << c.x;
    }
    EXPECT_EQ(VeerStep(1.5f), -1.0f) << "a trap on the right: veer left";
    EXPECT_EQ(VeerStep(-1.5f), 1.0f);
    // Dead centre has no side to avoid, so the tie goes to +1.
    EXPECT_EQ(VeerStep(0.0f), 1.0f);
}

// The rank is one more than the bots already home; a negative count is treated as none.
TEST(CraftRules, FinishRankCountsTheBotsAlreadyIn) {
    EXPECT_EQ(FinishRank(0), 1);
    EXPECT_EQ(FinishRank(3), 4);
    EXPECT_EQ(FinishRank(-1), 1);
}

TEST(CraftRules, AnimationStateNames) {
    EXPECT_STREQ(NameOf(Craft_Ani_State::Run), "Run");
    EXPECT_STREQ(NameOf(Craft_Ani_State::Attack_Zombie), "Attack_Zombie");
    // Pins the numeric value, so inserting a state ahead of Win fails here.
    EXPECT_EQ(static_cast<int>(Craft_Ani_State::Win), 7);
    // A value outside the enum gets a placeholder string, so callers can print it without a null
    // check.
    EXPECT_STREQ(NameOf(static_cast<Craft_Ani_State>(99)), "?");
}

}  // namespace
}  // namespace game::craft
