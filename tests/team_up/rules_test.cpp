// The rules of the team-up game that need no scene: wave shapes, circle targets and spots,
// circle membership, the joystick's maths, the clock's text and the shipped settings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "minigames/team_up/team_up_contestants.h"
#include "minigames/team_up/team_up_rules.h"
#include "minigames/team_up/team_up_settings.h"
#include "platform/core/random.h"
#include "shell/kit/scene_settings.h"

namespace game::teamup {
namespace {

TEST(TeamUpWaves, CircleCountIsTwoInTheLastWaveElseThreeToFive) {
    engine::Rng rng(5);
    std::set<int> early;
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(DrawCircleCount(1, rng), 2);
        EXPECT_EQ(DrawCircleCount(0, rng), 2);
        // The first argument cycles through 2, 3 and 4 here. All draws go into one set that must
        // equal 3, 4 and 5 exactly, so a count outside that range fails the test, and so does one
        // that does not turn up in 400 draws. The fixed seed makes the outcome repeatable.
        early.insert(DrawCircleCount(2 + i % 3, rng));
    }
    EXPECT_EQ(early, (std::set<int>{3, 4, 5}));
}

// The expected places are the contestants less two, divided by the circles and rounded down: 25
// alive in 3 circles gives 23 / 3 = 7. Where that comes to zero, there are as many one-place
// circles as places to share, but at least one. The expected scale is 0.9 to the power of 8 minus
// the places, so 7 places give 0.9 and 4 places give 0.6561.
TEST(TeamUpWaves, PlacesAndScaleForEachShape) {
    struct Case {
        int circles, alive, wantCircles, wantPlaces;
        float wantScale;
    };
    const Case cases[] = {
        {3, 25, 3, 7, 0.9f},      {4, 25, 4, 5, 0.729f}, {5, 25, 5, 4, 0.6561f},
        {2, 9, 2, 3, 0.59049f},   {2, 12, 2, 5, 0.729f}, {5, 16, 5, 2, 0.531441f},
        {5, 5, 3, 1, 0.4782969f},  // fewer places to share than circles: one-place circles
        {2, 3, 1, 1, 0.4782969f},  // the last two contestants but one: a single place
        {3, 2, 1, 1, 0.4782969f},  // never a wave without a place
    };
    for (const Case& c : cases) {
        const WaveShape w = ShapeWave(c.circles, c.alive);
        EXPECT_EQ(w.numOfCircle, c.wantCircles) << c.circles << " circles, " << c.alive;
        EXPECT_EQ(w.numPerCircle, c.wantPlaces) << c.circles << " circles, " << c.alive;
        EXPECT_NEAR(w.scaleStat, c.wantScale, 1e-4f) << c.circles << " circles, " << c.alive;
        // With two alive the single guaranteed place already exceeds alive - 2 = 0, so the bound
        // is checked from three upward.
        if (c.alive > 2) {
            EXPECT_LE(w.numPerCircle * w.numOfCircle, c.alive - 2) << "at least two drop out";
        }
        EXPECT_GE(w.numPerCircle, 1);
    }
}

TEST(TeamUpCircles, TargetsStayInTheBoxAndApart) {
    const engine::Vec2 min{-1.7f, 3.18f};
    const engine::Vec2 max{1.7f, 8.35f};
    // Sixty seeds with four counts each make 240 layouts, since one lucky draw would prove little
    // about random placement.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Rng rng(seed);
        for (int count = 2; count <= 5; ++count) {
            const std::vector<engine::Vec3> points = CircleTargets(count, min, max, 1.63f, rng);
            ASSERT_EQ(static_cast<int>(points.size()), count);
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_GE(points[i].x, min.x);
                EXPECT_LE(points[i].x, max.x);
                // The box is two-dimensional, so its y bounds limit the world z, and the points
                // themselves lie on the ground at y = 0.
                EXPECT_GE(points[i].z, min.y);
                EXPECT_LE(points[i].z, max.y);
                EXPECT_EQ(points[i].y, 0.0f);
                // Comparing each point only with earlier ones covers every pair once and skips the
                // zero distance of a point to itself.
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_GE(glm::distance(points[i], points[j]), 1.63f) << "seed " << seed;
                }
            }
        }
    }
}

TEST(TeamUpCircles, TargetsInABoxTooSmallStillEnd) {
    engine::Rng rng(2);
    // The box's diagonal is about 0.71, less than the 1.63 gap asked for, so not even two points
    // can be far enough apart. The call must still return, and with all five points, rather than
    // search forever or come back short.
    const std::vector<engine::Vec3> points = CircleTargets(5, {0, 0}, {0.5f, 0.5f}, 1.63f, rng);
    EXPECT_EQ(points.size(), 5u);
}

TEST(TeamUpCircles, SpotsGoRoundFromBehindAtTheScaledRadius) {
    struct Case {
        int places;
        float scale;
    };
    for (const Case c : {Case{4, 0.6561f}, Case{7, 0.9f}, Case{3, 0.59f}, Case{1, 0.48f}}) {
        const std::vector<engine::Vec3> spots = CircleSpots(c.places, 0.39f, c.scale);
        ASSERT_EQ(static_cast<int>(spots.size()), c.places);
        EXPECT_NEAR(spots[0].x, 0.0f, 1e-5f);
        // Behind means negative z. For 4 places at scale 0.6561 the radius is 0.39 * 0.6561, about
        // 0.256, so spot 0 lies near (0, 0, -0.256).
        EXPECT_NEAR(spots[0].z, -0.39f * c.scale, 1e-5f) << "spot 0 is straight behind";
        for (std::size_t i = 0; i < spots.size(); ++i) {
            EXPECT_NEAR(glm::length(spots[i]), 0.39f * c.scale, 1e-5f);
            if (i == 0) continue;
            // Neighbours must be an equal share of the circle apart: 90 degrees for 4 places,
            // about 51.4 for 7. Spot 0 has no predecessor, so a single place is checked for its
            // position alone.
            const float step = engine::Angle(spots[i - 1], spots[i]);
            EXPECT_NEAR(step, 360.0f / static_cast<float>(c.places), 0.05f);
        }
    }
    EXPECT_TRUE(CircleSpots(0, 0.39f, 1.0f).empty());
}

// --- membership

TEST(TeamUpRoster, JoinsLeavesAndRefusalsKeepTheCountTrue) {
    // Each step: who, takes a spot, join (true) or leave; what comes back; the count after.
    struct Step {
        int member;
        bool bot;
        bool join;
        int want;  // join: the spot (kNoSpot for none), -2 refused; leave: 1 left, 0 refused
        int count;
    };
    // The steps run in order on one roster of three places, so each expectation depends on those
    // before it. After the third step members 1 and 2 hold spots 0 and 1 and the player fills the
    // last place, so member 3 is refused although spot 2 has nobody in it. Once member 1 leaves,
    // member 3 gets spot 0.
    const Step steps[] = {
        {1, true, true, 0, 1},        {2, true, true, 1, 2},
        {0, false, true, kNoSpot, 3},                          // the player counts without a spot
        {3, true, true, -2, 3},                                // full
        {1, true, false, 1, 2},       {1, true, false, 0, 2},  // leaving twice: once
        {9, true, false, 0, 2},                                // never joined: nothing changes
        {3, true, true, 0, 3},                                 // the lowest free spot
        {3, true, true, -2, 3},                                // already a member
        {0, false, false, 1, 2},      {2, true, false, 1, 1},
        {3, true, false, 1, 0},       {3, true, false, 0, 0},  // never below zero
        {4, true, true, 0, 1},
    };
    CircleRoster roster;
    roster.Reset(3);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        if (s.join) {
            // An empty optional means refused, which is different from joining with kNoSpot;
            // mapping it to -2 lets one integer column hold both outcomes.
            const std::optional<int> got = roster.Join(s.member, s.bot);
            EXPECT_EQ(got.value_or(-2), s.want) << "step " << i;
        } else {
            EXPECT_EQ(roster.Leave(s.member) ? 1 : 0, s.want) << "step " << i;
        }
        EXPECT_EQ(roster.count(), s.count) << "step " << i;
        EXPECT_EQ(roster.left(), 3 - s.count) << "step " << i;
        EXPECT_GE(roster.count(), 0);
        EXPECT_LE(roster.count(), roster.places());
    }
}

// Members 1 to 4 hold spots 0 to 3. When 3 leaves, 4 must stay on spot 3 instead of moving down,
// and newcomer 7 fills the gap at 2. After 1 and 4 leave, spots 0 and 3 are free and are handed
// out lowest first.
TEST(TeamUpRoster, ALeaverFreesExactlyItsOwnSpot) {
    CircleRoster roster;
    roster.Reset(4);
    for (int id = 1; id <= 4; ++id)
        ASSERT_EQ(roster.Join(id, true), std::optional<int>(id - 1));
    ASSERT_TRUE(roster.Leave(3));
    EXPECT_EQ(roster.SpotOf(3), kNoSpot);
    EXPECT_EQ(roster.SpotOf(4), 3);
    EXPECT_EQ(roster.Join(7, true), std::optional<int>(2));
    ASSERT_TRUE(roster.Leave(1));
    ASSERT_TRUE(roster.Leave(4));
    EXPECT_EQ(roster.Join(8, true), std::optional<int>(0));
    EXPECT_EQ(roster.Join(9, true), std::optional<int>(3));
    EXPECT_TRUE(roster.full());
}

// --- joysticks

TEST(TeamUpJoystick, DeadZoneClampAndAxes) {
    struct Case {
        engine::Vec2 offset;
        float deadZone;
        TeamUp_AxisOptions axes;
        engine::Vec2 want;
    };
    using A = TeamUp_AxisOptions;
    // The dead zone is tested again after the axis filter: (0.05, 0.9) is about 0.9 long, but
    // Horizontal leaves only 0.05, which is under 0.1. Clamping keeps the direction, so (3, 4) of
    // length 5 becomes (0.6, 0.8).
    const Case cases[] = {
        {{0.05f, 0.05f}, 0.1f, A::Both, {0, 0}},        // inside the dead zone
        {{0.1f, 0.0f}, 0.1f, A::Both, {0, 0}},          // on its edge counts as inside
        {{0.3f, -0.4f}, 0.1f, A::Both, {0.3f, -0.4f}},  // inside the ring: as it is
        {{3.0f, 4.0f}, 0.1f, A::Both, {0.6f, 0.8f}},    // beyond the ring: length 1
        {{0.5f, 0.7f}, 0.1f, A::Horizontal, {0.5f, 0}},
        {{0.5f, 0.7f}, 0.1f, A::Vertical, {0, 0.7f}},
        {{0.05f, 0.9f}, 0.1f, A::Horizontal, {0, 0}},  // what is left is in the dead zone
        {{0.3f, 0.0f}, -0.5f, A::Both, {0, 0}},        // a negative dead zone counts as its size
        {{-2.0f, 0.0f}, 0.0f, A::Both, {-1, 0}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = JoystickInput(c.offset, c.deadZone, c.axes);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(glm::length(got), 1.0f + 1e-5f);
    }
}

TEST(TeamUpJoystick, SnappingByAngleFromUp) {
    struct Case {
        float degreesFromUp;  // clockwise, toward +x
        float wantX, wantY;
    };
    // Angles in whole degrees sit on either side of the turnovers at 22.5, 67.5, 112.5 and 157.5.
    // Near vertical x drops to 0, near horizontal y does, and in between both are set, which gives
    // eight directions.
    const Case cases[] = {
        {0, 0, 1},    {10, 0, 1},   {22, 0, 1},   {23, 1, 1},   {45, 1, 1},
        {67, 1, 1},   {68, 1, 0},   {90, 1, 0},   {112, 1, 0},  {113, 1, -1},
        {157, 1, -1}, {158, 0, -1}, {180, 0, -1}, {-45, -1, 1}, {-100, -1, 0},
    };
    for (const Case& c : cases) {
        const float r = glm::radians(c.degreesFromUp);
        // Sine goes to x and cosine to y because the angle is measured from up. The length of 0.8
        // shows that snapping yields full steps of 1 rather than the input's own size.
        const engine::Vec2 input{0.8f * std::sin(r), 0.8f * std::cos(r)};
        const float x = SnapFloat(input.x, input, TeamUp_AxisOptions::Both, true);
        const float y = SnapFloat(input.y, input, TeamUp_AxisOptions::Both, false);
        EXPECT_EQ(x, c.wantX) << c.degreesFromUp << " degrees";
        EXPECT_EQ(y, c.wantY) << c.degreesFromUp << " degrees";
    }
    // A zero value stays zero. With a single axis enabled the sign alone decides, so 0.2 becomes 1
    // and -0.2 becomes -1.
    EXPECT_EQ(SnapFloat(0.0f, {0, 0}, TeamUp_AxisOptions::Both, true), 0.0f);
    EXPECT_EQ(SnapFloat(0.2f, {0.2f, 0}, TeamUp_AxisOptions::Horizontal, true), 1.0f);
    EXPECT_EQ(SnapFloat(-0.2f, {0, -0.2f}, TeamUp_AxisOptions::Vertical, false), -1.0f);
}

TEST(TeamUpJoystick, FloatingRingFollowsOnlyPastTheThreshold) {
    const engine::Vec2 right{1, 0};
    EXPECT_EQ(FloatingRingShift(0.8f, right, 1.0f, 150.0f), engine::Vec2(0, 0));
    EXPECT_EQ(FloatingRingShift(1.0f, right, 1.0f, 150.0f), engine::Vec2(0, 0));
    // The ring moves by the excess over the threshold times the last argument, along the given
    // direction: (1.5 - 1.0) * 150 = 75. At exactly the threshold it stays put.
    const engine::Vec2 shift = FloatingRingShift(1.5f, right, 1.0f, 150.0f);
    EXPECT_NEAR(shift.x, 75.0f, 1e-4f);
    EXPECT_NEAR(shift.y, 0.0f, 1e-4f);
    // A negative threshold counts as its size: (2 - 1) * 100 = 100 downward, where the signed
    // value would have given 300.
    EXPECT_NEAR(FloatingRingShift(2.0f, {0, -1}, -1.0f, 100.0f).y, -100.0f, 1e-4f);
}

TEST(TeamUpJoystick, SwipeTargetsStayInTheArena) {
    const engine::Vec2 min{-2.28f, -0.55f};
    const engine::Vec2 max{2.18f, 9.53f};
    struct Case {
        engine::Vec3 at;
        engine::Vec2 swipe;
        engine::Vec3 want;
    };
    // A swipe moves the target one unit along its axis whatever its length, so 30 and 5 both count
    // as one step. The result is then held to the arena: 2.0 + 1 = 3 is cut to 2.18, and -0.2 - 1
    // = -1.2 to -0.55. Swipe y drives world z.
    const Case cases[] = {
        {{0, 0, 4}, {30, 0}, {1, 0, 4}},        {{0, 0, 4}, {0, -5}, {0, 0, 3}},
        {{2.0f, 0, 4}, {10, 0}, {2.18f, 0, 4}}, {{-2.0f, 0, 4}, {-10, 0}, {-2.28f, 0, 4}},
        {{0, 0, 9.2f}, {0, 10}, {0, 0, 9.53f}}, {{0, 0, -0.2f}, {0, -10}, {0, 0, -0.55f}},
        {{1, 0, 1}, {0, 0}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        const engine::Vec3 got = SwipeTarget(c.at, c.swipe, min, max);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(got.z, c.want.z, 1e-5f);
    }
}

TEST(TeamUpDisplay, ClockAndPlacesTexts) {
    EXPECT_EQ(ClockText(15.0f), "15");
    EXPECT_EQ(ClockText(10.2f), "10");
    // Seconds are cut down, not rounded, and padded to two digits, so 9.99 shows as 09. Negative
    // time shows as 00, while a places count of zero or less shows no text.
    EXPECT_EQ(ClockText(9.99f), "09");
    EXPECT_EQ(ClockText(0.5f), "00");
    EXPECT_EQ(ClockText(-3.0f), "00");
    EXPECT_EQ(PlacesText(3), "3");
    EXPECT_EQ(PlacesText(0), "");
    EXPECT_EQ(PlacesText(-1), "");
}

TEST(TeamUpSpawn, ContestantsTakeDistinctLocationsAndThePlayerTwentyTwo) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // DrawLocations is handed no generator, so the global one is seeded to make each round
        // repeatable.
        engine::Random::Global().Seed(seed);
        const auto drawn = TeamUp_SpawnPlayer::DrawLocations(25, 35, 22);
        EXPECT_EQ(drawn[0], 22);
        std::set<int> seen;
        for (int i = 0; i < 25; ++i) {
            EXPECT_GE(drawn[static_cast<std::size_t>(i)], 0);
            EXPECT_LT(drawn[static_cast<std::size_t>(i)], 35);
            seen.insert(drawn[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(seen.size(), 25u) << "seed " << seed;
        // Entry 0 is the player, entries up to 24 are the other contestants, and the entry after
        // the last one holds -1 for no location.
        EXPECT_EQ(drawn[25], -1);
    }
    // More contestants than places: only as many as there are places.
    const auto few = TeamUp_SpawnPlayer::DrawLocations(10, 4, 2);
    // Four locations fill entries 0 to 3, and the contestants from entry 4 on get -1.
    EXPECT_EQ(few[3] >= 0, true);
    EXPECT_EQ(few[4], -1);
}

TEST(TeamUpSettingsFile, TheShippedFileLoadsWithoutErrors) {
    // Setting the variable to a path writes the default settings there. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before anything below reads
    // it.
    if (const char* out = std::getenv("TEAM_UP_WRITE_SETTINGS")) {
        std::ofstream(out) << DumpSceneSettings(TeamUpSettings{});
    }
    const std::optional<nlohmann::json> file = ReadSceneSettingsFile("Scene_TeamUp1");
    ASSERT_TRUE(file.has_value());
    TeamUpSettings loaded;
    EXPECT_EQ(ApplySceneSettings(*file, "Scene_TeamUp1", loaded), 0);
    // Comparing the dumps ties the shipped file to the defaults in code: changing a value in one
    // and not the other fails here.
    EXPECT_EQ(DumpSceneSettings(loaded), DumpSceneSettings(TeamUpSettings{}));
}

}  // namespace
}  // namespace game::teamup
