// The rules of candy carving without a scene.

#include <gtest/gtest.h>

#include "minigames/candy_carving/candy_rules.h"

namespace game::candy {
namespace {

// Checks the rules as tables of inputs and expected answers, with all that a rule needs passed in
// as arguments. The season sets the allowed misses and the starting clock; the miss count then
// gives the candy's state, and a break leads to a revive, a loss or nothing. Seasons count from 0.
// A negative season gets the first season's clock and misses, but no candy.
TEST(CandyRules, TheFirstTourIsLongerAndForgivesOneMoreMiss) {
    struct Case {
        int season, deadCount, clock;
        const char* startText;
    };
    const Case cases[] = {
        {0, 3, 30, "00:30"}, {1, 2, 20, "00:20"}, {4, 2, 20, "00:20"}, {-1, 3, 30, "00:30"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DeadCount(c.season), c.deadCount) << "season " << c.season;
        EXPECT_EQ(ClockStart(c.season), c.clock) << "season " << c.season;
        EXPECT_EQ(ClockText(ClockStart(c.season)), c.startText) << "season " << c.season;
    }
}

TEST(CandyRules, TheClockShowsTwoDigitsAndNeverGoesBelowZero) {
    const std::pair<int, const char*> cases[] = {{30, "00:30"}, {10, "00:10"}, {9, "00:09"},
                                                 {0, "00:00"},  {-1, "00:00"}, {-7, "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ClockText(seconds), text) << seconds;
}

TEST(CandyRules, MissesCrackThenBreakTheCandy) {
    struct Case {
        int misses, deadCount;
        CandyState before, after;
    };
    // The state before does not decide the result in these rows: zero misses gives Full even from
    // Crack2, which is what a revive needs, and a count past the limit stays Broken.
    const Case cases[] = {
        {0, 3, CandyState::Crack2, CandyState::Full},
        {1, 3, CandyState::Full, CandyState::Crack1},
        {2, 3, CandyState::Crack1, CandyState::Crack2},
        {3, 3, CandyState::Crack2, CandyState::Broken},
        {4, 3, CandyState::Broken, CandyState::Broken},
        {0, 2, CandyState::Crack1, CandyState::Full},
        {1, 2, CandyState::Full, CandyState::Crack1},
        // From the second tour on, the second miss breaks it: crack2 never shows.
        {2, 2, CandyState::Crack1, CandyState::Broken},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StateFor(c.misses, c.deadCount, c.before), c.after)
            << c.misses << " misses of " << c.deadCount;
    }
}

TEST(CandyRules, ABreakOffersARevivePastTwoSecondsAndIsALossAtTwoOrLess) {
    struct Case {
        int secondsLeft;
        bool canShowRevive, isEnd;
        BreakOutcome outcome;
    };
    // An attempt already ended gives Nothing, even with 2 seconds left. Otherwise 2 seconds or
    // less is a Loss whether or not a revive may be shown, and from 3 seconds on the revive flag
    // chooses between Revive and Nothing.
    const Case cases[] = {
        {3, true, false, BreakOutcome::Revive},   {20, true, false, BreakOutcome::Revive},
        {2, true, false, BreakOutcome::Loss},     {0, true, false, BreakOutcome::Loss},
        {-1, true, false, BreakOutcome::Loss},    {2, true, true, BreakOutcome::Nothing},
        {3, false, false, BreakOutcome::Nothing}, {2, false, false, BreakOutcome::Loss},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AfterBreak(c.secondsLeft, c.canShowRevive, c.isEnd), c.outcome)
            << c.secondsLeft << " s left, revive " << c.canShowRevive << ", end " << c.isEnd;
    }
}

TEST(CandyRules, TheFirstSeasonPlaysTheFirstThreeCandiesAndLaterOnesTheLastThree) {
    // Draws 0 to 2 map to candies 0 to 2 in season 0 and to 3 to 5 in seasons 1 and 7.
    for (int draw = 0; draw < 3; ++draw) {
        EXPECT_EQ(CandyIndexFor(0, draw), draw);
        EXPECT_EQ(CandyIndexFor(1, draw), 3 + draw);
        EXPECT_EQ(CandyIndexFor(7, draw), 3 + draw);
        EXPECT_EQ(CandyIndexFor(-1, draw), -1) << "a negative season shows no candy";
    }
    // Clamping 5 to the last place and wrapping it by three both give 2, so this row holds for
    // either.
    EXPECT_EQ(CandyIndexFor(0, 5), 2) << "a draw past the range stays among the season's three";
}

}  // namespace
}  // namespace game::candy
