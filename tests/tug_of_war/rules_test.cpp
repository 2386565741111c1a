// The rules of the tug of war that need no scene.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "minigames/tug_of_war/tug_figures.h"
#include "minigames/tug_of_war/tug_rules.h"
#include "minigames/tug_of_war/tug_settings.h"
#include "platform/core/random.h"
#include "shell/kit/scene_settings.h"

namespace game::tug {
namespace {

// Calls the rules directly with plain numbers and compares what they return. Most tests walk a
// table of cases and stream the input or a label, so that a failure names its row. The gauge tests
// feed the level from one call into the next, as a running match would, and the band draws use
// fixed seeds so that a failure repeats. The last test leaves the rules and checks that the
// settings files of both scenes still agree with the defaults in the code.
TEST(TugLevel, SeasonsPickTheirRowAndEveryOtherCountTheHardest) {
    struct Case {
        int seasons;
        int maxFaller;
        float isPulledDistance;
        float timeChangeZone;
        float maxZone;
    };
    // The rows for 42 and -1 are counts without a row of their own; both expect the values of
    // season 8, the smallest maximum band and the shortest wait.
    const Case cases[] = {
        {0, 2, 0.25f, 3.25f, 400}, {1, 3, 0.25f, 3.15f, 390}, {2, 3, 0.5f, 3.0f, 380},
        {3, 4, 0.5f, 3.0f, 370},   {4, 4, 0.25f, 3.0f, 360},  {7, 4, 0.75f, 2.8f, 350},
        {8, 4, 1.25f, 2.5f, 300},  {42, 4, 1.25f, 2.5f, 300}, {-1, 4, 1.25f, 2.5f, 300},
    };
    for (const Case& c : cases) {
        const TugLevel row = LevelFor(c.seasons);
        EXPECT_EQ(row.maxFaller, c.maxFaller) << c.seasons;
        EXPECT_FLOAT_EQ(row.isPulledDistance, c.isPulledDistance) << c.seasons;
        EXPECT_FLOAT_EQ(row.timeChangeZone, c.timeChangeZone) << c.seasons;
        EXPECT_FLOAT_EQ(row.maxZoneDistance, c.maxZone) << c.seasons;
        EXPECT_LT(row.pulledDistance, 0.0f) << "pulling moves towards the player";
        EXPECT_LT(row.minZoneDistance, row.maxZoneDistance) << "a band can always be drawn";
    }
}

TEST(TugLevel, OnTheFirstTourFifteenStepsFromTheStartLineReachTheWinningLimit) {
    const TugLevel row = LevelFor(0);
    float z = kStartDistZ;
    int steps = 0;
    // The margin keeps rounding in the repeated additions from costing an extra step. From 17.5
    // down to 10 is 7.5 units, which at 0.5 a step makes 15 steps, and at 0.75 s each they last
    // 11.25 s.
    while (z > kWinDistZ + 1e-4f) {
        z += row.pulledDistance;
        ++steps;
    }
    EXPECT_EQ(steps, 15);
    EXPECT_FLOAT_EQ(static_cast<float>(steps) * row.pullDuration, 11.25f);
}

TEST(TugGauge, TapsRiseAndStopAtTheTopTheDrainStopsAtTheBottom) {
    struct Case {
        float level, increase, expected;
    };
    // The gauge ends at 100, so 95 plus 12 gives 100 and not 107.
    for (const Case& c :
         {Case{40, 12, 52}, Case{95, 12, 100}, Case{100, 8, 100}, Case{0, 10, 10}}) {
        EXPECT_FLOAT_EQ(RaiseGauge(c.level, c.increase), c.expected) << c.level;
    }
    struct Drain {
        float level, decrease, dt, expected;
    };
    // The decrease is a rate per second, scaled by dt: 40 a second for half a second takes 20.
    // From a level of 10 that would give -10, so the result stops at 0.
    for (const Drain& d : {Drain{40, 40, 0.5f, 20}, Drain{10, 40, 0.5f, 0}, Drain{0, 40, 1, 0},
                           Drain{50, 25, 0.1f, 47.5f}}) {
        EXPECT_FLOAT_EQ(DrainGauge(d.level, d.decrease, d.dt), d.expected) << d.level;
    }
}

// Taps at a steady rate against the drain, frame by frame, for `seconds`.
float TapSteadily(float rate, const TugLevel& row, float seconds) {
    constexpr float dt = 1.0f / 90.0f;
    float level = kGaugeStart;
    // Starting at zero puts the first tap on the first frame.
    float untilTap = 0.0f;
    for (float t = 0; t < seconds; t += dt) {
        untilTap -= dt;
        if (untilTap <= 0.0f) {
            level = RaiseGauge(level, row.increaseSpeed);
            // The interval is added to what is left, not assigned, so the fraction of a frame by
            // which a tap came late is made up in the next wait and the average rate holds.
            untilTap += 1.0f / rate;
        }
        level = DrainGauge(level, row.decreaseSpeed, dt);
    }
    return level;
}

TEST(TugGauge, AboutThreeAndAThirdTapsASecondHoldTheLevelFasterTapsRaiseIt) {
    const TugLevel row = LevelFor(0);
    // The rate at which taps and drain cancel out: a drain of 40 a second against 12 a tap gives
    // about 3.33 taps a second.
    const float hold = row.decreaseSpeed / row.increaseSpeed;
    EXPECT_NEAR(TapSteadily(hold, row, 6.0f), kGaugeStart, row.increaseSpeed);
    // Half as fast again gains about 20 a second and half as fast loses about 20, so three seconds
    // carry the level from 40 to near an end of the gauge, well past the margin of 25.
    EXPECT_GT(TapSteadily(hold * 1.5f, row, 3.0f), kGaugeStart + 25.0f);
    EXPECT_LT(TapSteadily(hold * 0.5f, row, 3.0f), kGaugeStart - 25.0f);
}

TEST(TugGauge, BandEdgesConvertToPerCentAndTheBandTestIsStrict) {
    // Edges run from minus the maximum at the bottom to plus the maximum at the top and map
    // linearly onto 0 to 100. For 460, an edge at -230 is a quarter of the way up and gives 25.
    EXPECT_FLOAT_EQ(NormalizeZone(0, 460), 50);
    EXPECT_FLOAT_EQ(NormalizeZone(460, 460), 100);
    EXPECT_FLOAT_EQ(NormalizeZone(-460, 460), 0);
    EXPECT_FLOAT_EQ(NormalizeZone(-230, 460), 25);
    struct Case {
        float level;
        bool inside;
    };
    // A level equal to either edge is outside, so 30 and 60 fail where 30.01 and 59.99 pass.
    for (const Case& c : {Case{30, false}, Case{30.01f, true}, Case{45, true}, Case{59.99f, true},
                          Case{60, false}, Case{80, false}, Case{0, false}}) {
        EXPECT_EQ(InBand(c.level, 30, 60), c.inside) << c.level;
    }
}

TEST(TugBand, EveryBandHasAnAllowedHeightAndTheFirstDrawUsesTheNamedHalf) {
    engine::Rng rng(5);
    BandRanges r;
    int firstDrawLower = 0, firstDrawUpper = 0;
    for (int i = 0; i < 2000; ++i) {
        const bool lowerFirst = i % 2 == 0;
        const Band b = DrawBand(rng, lowerFirst, r);
        const float height = b.top - b.bot;
        ASSERT_GT(height, r.minZoneDistance);
        ASSERT_LT(height, r.maxZoneDistance);
        ASSERT_LE(b.top, r.maxTop);
        ASSERT_GE(b.bot, -r.maxTop);
        // The top is compared with mean and the bottom with -mean. Both conditions can hold
        // together only when the edges lie exactly on those two values.
        const bool lower = b.top <= r.mean && b.bot <= -r.mean;
        const bool upper = b.top >= r.mean && b.bot >= -r.mean;
        ASSERT_TRUE(lower || upper) << "a band lies in one part of the gauge";
        // A count of one means the first draw met the limits. After a rejected first draw the band
        // has to come from the part that was not named.
        if (b.draws == 1) {
            EXPECT_EQ(lower, lowerFirst) << "an accepted first draw is from the named part";
            (lowerFirst ? firstDrawLower : firstDrawUpper) += 1;
        } else {
            EXPECT_EQ(lower, !lowerFirst) << "redraws come from the other part";
        }
    }
    // Makes sure the first-draw check above really ran for both parts.
    EXPECT_GT(firstDrawLower, 0);
    EXPECT_GT(firstDrawUpper, 0);
}

TEST(TugBand, LimitsNoBandCanMeetStopTheRedrawsInsteadOfHanging) {
    engine::Rng rng(9);
    BandRanges r;
    r.minZoneDistance = 2000;  // taller than the gauge
    r.maxZoneDistance = 3000;
    // The last argument caps the draws. Since no attempt can succeed here, the band that comes
    // back does not meet the height limits; the cap only guarantees that the call returns.
    const Band b = DrawBand(rng, true, r, 50);
    EXPECT_EQ(b.draws, 50);
}

TEST(TugVerdict, LimitsFallsAndTheTimeOut) {
    struct Case {
        const char* what;
        float z;
        int mine, theirs, maxFaller;
        Verdict expected;
    };
    // A smaller z is better for the player: 10 or less wins and 25 loses. Falls count once they
    // reach maxFaller, so three of four decide nothing. When both sides meet a limit in the same
    // check the win is taken, as at z 25 with two enemy falls.
    const Case cases[] = {
        {"start line", 17.5f, 0, 0, 2, Verdict::None},
        {"win limit", 10.0f, 0, 0, 2, Verdict::Win},
        {"past the win limit", 9.7f, 0, 0, 2, Verdict::Win},
        {"just short of the win limit", 10.01f, 0, 0, 2, Verdict::None},
        {"loss limit", 25.0f, 0, 0, 2, Verdict::Lose},
        {"our falls", 17.0f, 2, 1, 2, Verdict::Lose},
        {"their falls", 18.0f, 1, 2, 2, Verdict::Win},
        {"three of four is not yet", 18.0f, 3, 3, 4, Verdict::None},
        {"both at once wins", 25.0f, 0, 2, 2, Verdict::Win},
        {"both falls at once wins", 17.5f, 4, 4, 4, Verdict::Win},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchVerdict(c.z, c.mine, c.theirs, c.maxFaller), c.expected) << c.what;
    }
    EXPECT_EQ(TimeOutVerdict(17.5f), Verdict::Win) << "exactly on the start line wins";
    EXPECT_EQ(TimeOutVerdict(17.51f), Verdict::Lose);
    EXPECT_EQ(TimeOutVerdict(12.0f), Verdict::Win);
}

TEST(TugStepPower, FallsWeakenASideByATenthOfItsStepFromTheThirdSeason) {
    struct Case {
        int seasons;
        int falls;
        float expected;
    };
    // Each fall takes a tenth of the original step, not of what remains, so three falls turn -0.5
    // into -0.35. With a count of 0 or 1 seasons the step stays whole.
    for (const Case& c : {Case{0, 2, -0.5f}, Case{1, 3, -0.5f}, Case{2, 1, -0.45f},
                          Case{3, 3, -0.35f}, Case{9, 4, -0.3f}}) {
        StepPower p = StepPower::From(-0.5f);
        for (int i = 0; i < c.falls; ++i)
            p.Weaken(c.seasons);
        EXPECT_NEAR(p.distance, c.expected, 1e-5f) << c.seasons << " seasons " << c.falls;
    }
}

TEST(TugClock, TextOfTheCount) {
    struct Case {
        int seconds;
        const char* text;
    };
    // A negative count shows as zero, and seconds from 60 up carry into minutes.
    for (const Case& c : {Case{30, "00:30"}, Case{10, "00:10"}, Case{9, "00:09"}, Case{0, "00:00"},
                          Case{-1, "00:00"}, Case{75, "01:15"}}) {
        EXPECT_EQ(ClockText(c.seconds), c.text);
    }
}

TEST(TugTutorial, PagesAndTheirButtons) {
    struct Step {
        bool next;  // else back
        int page;
        bool nextShown, backShown;
    };
    // One view goes through all the steps, so each row starts from the page the row before it
    // left. Next on page 3 and Back on page 1 change nothing.
    const Step steps[] = {{true, 2, true, true},  {true, 3, false, true},  {true, 3, false, true},
                          {false, 2, true, true}, {false, 1, true, false}, {false, 1, true, false}};
    TutorialView view;
    for (const Step& s : steps) {
        if (s.next) {
            view.Next();
        } else {
            view.Back();
        }
        EXPECT_EQ(view.page, s.page);
        EXPECT_EQ(view.nextShown, s.nextShown) << view.page;
        EXPECT_EQ(view.backShown, s.backShown) << view.page;
    }
}

TEST(TugHair, HangingFiguresTakeTheStandingMembersInOrderAndStopAtTheEnd) {
    struct Case {
        const char* what;
        int hanging;
        std::vector<bool> fell;
        std::vector<int> expected;
    };
    // Each expected entry is the index of the team member a hanging figure copies, or -1 once
    // nobody standing is left. With members 0, 1 and 4 fallen, five figures get 2, 3 and then -1
    // three times.
    const Case cases[] = {
        {"nobody fell", 3, {false, false, false}, {0, 1, 2}},
        {"fallen are skipped", 3, {true, false, true, false, false}, {1, 3, 4}},
        {"more hanging than standing", 5, {true, true, false, false, true}, {2, 3, -1, -1, -1}},
        {"everyone fell", 2, {true, true}, {-1, -1}},
        {"no team", 2, {}, {-1, -1}},
        {"no hanging figure", 0, {false}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HairMapping(c.hanging, c.fell), c.expected) << c.what;
    }
}

TEST(TugHair, StyleNamesRoundTrip) {
    for (int style = 0; style < 5; ++style) {
        EXPECT_EQ(HairStyleOf(HairStyleName(style)), style);
    }
    // An unknown name gives -1 and an unknown number an empty name.
    EXPECT_EQ(HairStyleOf("Mohawk"), -1);
    EXPECT_TRUE(HairStyleName(99).empty());
}

}  // namespace
}  // namespace game::tug

namespace game {
namespace {

TEST(TugSettingsFiles, TheShippedFilesLoadWithoutErrorsAndHoldTheDefaults) {
    for (const char* scene : {"TugOfWar_Reskin", "TugOfWar"}) {
        const std::optional<nlohmann::json> file = ReadSceneSettingsFile(scene);
        ASSERT_TRUE(file.has_value()) << scene;
        TugSettings loaded;
        EXPECT_EQ(ApplySceneSettings(*file, scene, loaded), 0) << scene;
        // Comparing the dumps catches a default changed in the code but not in the files, or the
        // other way round.
        EXPECT_EQ(DumpSceneSettings(loaded), DumpSceneSettings(TugSettings{})) << scene;
    }
}

}  // namespace
}  // namespace game
