// The rules of the arena without a scene: offers, sizes, clock text, throws, victims, hunters
// and the map's point shuffle.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "minigames/move_stop_move/msm_rules.h"
#include "platform/core/random.h"

namespace game::msm {
namespace {

using engine::Vec3;

TEST(MsmOffers, EachOfferDrawsEveryIdOfItsRangeAndNothingElse) {
    struct Case {
        int offer, min, max;
    };
    // The ranges join without overlapping and cover ids 0 to 12, so the three offers of one draw
    // can't repeat a weapon.
    const Case cases[] = {{0, 0, 3}, {1, 4, 7}, {2, 8, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(OfferRange(c.offer).min, c.min);
        EXPECT_EQ(OfferRange(c.offer).max, c.max);
    }
    engine::Rng rng(5);
    std::array<std::set<int>, 3> seen;
    // The seed is fixed and the count generous: with even draws, an id out of the widest range of
    // five is missed 400 times in a row with a chance of 0.8 to the power 400, which is
    // practically zero.
    for (int i = 0; i < 400; ++i) {
        const std::vector<int> ids = DrawOffers(rng);
        ASSERT_EQ(ids.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(ids[k], cases[k].min);
            EXPECT_LE(ids[k], cases[k].max);
            seen[k].insert(ids[k]);
        }
    }
    // Both ends are inclusive, hence the plus one: 4, 4 and 5 different ids. Together with the
    // bounds checked above, a full count means that no id of the range is left out.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(static_cast<int>(seen[k].size()), cases[k].max - cases[k].min + 1) << k;
}

TEST(MsmOffers, ScaleAndSpeedOfEachOfferInEachMode) {
    struct Case {
        int mode, offer;
        float scale, factor;
    };
    // The scale depends on mode and offer, the speed factor on the offer alone. Mode 1, which the
    // dark scene uses, has its own scales; modes 0 and 2 agree wherever both are listed. Only the
    // middle offer is faster.
    const Case cases[] = {{1, 0, 0.5f, 1.0f}, {1, 1, 0.75f, 1.25f}, {1, 2, 1.0f, 1.0f},
                          {0, 0, 0.8f, 1.0f}, {0, 1, 1.3f, 1.25f},  {0, 2, 1.3f, 1.0f},
                          {2, 0, 0.8f, 1.0f}, {2, 2, 1.3f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(OfferScale(c.mode, c.offer), c.scale) << c.mode << "/" << c.offer;
        EXPECT_FLOAT_EQ(OfferSpeedFactor(c.offer), c.factor) << c.offer;
    }
}

TEST(MsmMelee, ReachRingAndSpeedFollowTheWeapon) {
    struct Case {
        float scale, factor, range, ring, speed;
    };
    // The three values form a chain: the reach is 3.6 times the scale, the ring 0.75 times the
    // reach, and the speed 6 times the factor. For the middle row 0.75 gives 2.7, then 2.025, and
    // 1.25 gives 7.5.
    const Case cases[] = {{0.5f, 1.0f, 1.8f, 1.35f, 6.0f},
                          {0.75f, 1.25f, 2.7f, 2.025f, 7.5f},
                          {1.0f, 1.0f, 3.6f, 2.7f, 6.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(MeleeRange(c.scale), c.range, 1e-5f);
        EXPECT_NEAR(RingScale(MeleeRange(c.scale)), c.ring, 1e-5f);
        EXPECT_NEAR(MeleeSpeed(c.factor), c.speed, 1e-5f);
    }
}

TEST(MsmMelee, SmallBotWeaponsAreFastAndShortLargeOnesSlowAndLong) {
    struct Case {
        float size, speedFactor, radius, hunterRadius;
    };
    // A melee bot searches four times its weapon size, and a hunter two units more: 0.25 gives 1
    // and 3, 1.0 gives 4 and 6. The 99 passed as the profile's radius must have no effect here,
    // and would stand out if it had.
    const Case cases[] = {{0.25f, 2.0408f, 1.0f, 3.0f}, {1.0f, 0.4756f, 4.0f, 6.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(BotMeleeSpeed(1.0f, c.size), c.speedFactor, 1e-3f);
        EXPECT_NEAR(BotSearchRadius(true, c.size, 99.0f, false), c.radius, 1e-5f);
        EXPECT_NEAR(BotSearchRadius(true, c.size, 99.0f, true), c.hunterRadius, 1e-5f);
    }
    // Throwing bots search their profile's radius, hunters two units more.
    EXPECT_FLOAT_EQ(BotSearchRadius(false, 0.25f, 4.5f, false), 4.5f);
    EXPECT_FLOAT_EQ(BotSearchRadius(false, 0.25f, 4.5f, true), 6.5f);
}

TEST(MsmClock, MinutesAndSecondsWithLeadingZeros) {
    struct Case {
        int t;
        const char* text;
    };
    // The cases sit on both sides of the minute (59 and 61), reach two-digit minutes, and go below
    // zero, where the text stays at 00:00 and shows no minus sign.
    const Case cases[] = {{90, "01:30"}, {600, "10:00"}, {0, "00:00"}, {59, "00:59"},
                          {61, "01:01"}, {605, "10:05"}, {-3, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClockText(c.t), c.text) << c.t;
}

TEST(MsmThrow, DirectionIsScaledSoItsHorizontalPartsSumToOne) {
    struct Case {
        Vec3 from, to, dir;
    };
    // Height is dropped, then x and z are divided by the sum of their absolute values. From (1, 0,
    // 1) to (4, 0, 4) the offset is 3 and 3, the sum 6 and the result 0.5 and 0.5; signs survive,
    // as in -3 and 1 giving -0.75 and 0.25.
    const Case cases[] = {{{0, 1, 0}, {5, 0, 0}, {1, 0, 0}},
                          {{0, 0, 0}, {0, 3, -2}, {0, 0, -1}},
                          {{1, 0, 1}, {4, 0, 4}, {0.5f, 0, 0.5f}},
                          {{0, 0, 0}, {-3, 0, 1}, {-0.75f, 0, 0.25f}}};
    for (const Case& c : cases) {
        const Vec3 d = ThrowDirection(c.from, c.to, {0, 0, 1});
        EXPECT_NEAR(d.x, c.dir.x, 1e-5f);
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_NEAR(d.z, c.dir.z, 1e-5f);
    }
    // A diagonal throw covers about 29 percent less ground in the same time.
    const float axis = glm::length(ThrowDirection({0, 0, 0}, {5, 0, 0}, {0, 0, 1}));
    // Both parts are 0.5 here, so the length is the root of 0.5, about 0.7071, against 1 along an
    // axis; the difference is the 0.2929 expected below.
    const float diagonal = glm::length(ThrowDirection({0, 0, 0}, {5, 0, 5}, {0, 0, 1}));
    EXPECT_NEAR(1.0f - diagonal / axis, 0.2929f, 1e-3f);
}

TEST(MsmThrow, ThrowerAndTargetOnTheSameSpotGiveTheFacingNotANan) {
    struct Case {
        Vec3 facing, dir;
    };
    // The facing goes through the same scaling as a throw: (-1, 5, 1) loses its height and is
    // divided by 2. A facing straight up has no horizontal part either, so the last resort is the
    // z axis.
    const Case cases[] = {
        {{0, 0, 2}, {0, 0, 1}}, {{-1, 5, 1}, {-0.5f, 0, 0.5f}}, {{0, 1, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        // The two points differ only in height, which does not count, so the sum to divide by
        // would be zero.
        const Vec3 d = ThrowDirection({2, 1, 3}, {2, 0, 3}, c.facing);
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.z));
        EXPECT_NEAR(d.x, c.dir.x, 1e-5f);
        EXPECT_NEAR(d.z, c.dir.z, 1e-5f);
    }
}

TEST(MsmVictims, TheHuntConeIsTheHundredAndTwentyDegreesAhead) {
    struct Case {
        float degreesFromAhead;
        bool seen;
    };
    // The angle is measured to either side of the facing, and the limit lies between 115 and 125
    // degrees. A target a little behind the shoulder is therefore still seen, while one straight
    // behind is not.
    const Case cases[] = {{0, true},    {45, true},   {90, true},   {115, true},
                          {125, false}, {180, false}, {-100, true}, {-130, false}};
    for (const Case& c : cases) {
        const float a = glm::radians(c.degreesFromAhead);
        // Sine on x and cosine on z put zero degrees on the facing (0, 0, 1), and the distance
        // stays at 3, so only the angle decides.
        const Vec3 target{3.0f * std::sin(a), 0, 3.0f * std::cos(a)};
        EXPECT_EQ(InFrontCone({0, 0, 0}, {0, 0, 1}, target), c.seen) << c.degreesFromAhead;
    }
}

TEST(MsmVictims, ThePlayerAttacksTheFirstInListOrderNotTheNearest) {
    const std::vector<Vec3> at{{0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {0, 0, 9}};
    struct Case {
        std::vector<bool> alive;
        float range;
        int victim;
    };
    // Index 0 is the player, who stands on the centre of the search and must never be returned: at
    // range 0.5 the player alone is inside and the answer is -1. At range 5 index 1, four units
    // away, wins over index 2 at one unit.
    const Case cases[] = {{{true, true, true, true}, 5.0f, 1},
                          {{true, false, true, true}, 5.0f, 2},
                          {{true, true, true, true}, 2.0f, 2},
                          {{true, true, true, true}, 0.5f, -1},
                          {{true, false, false, true}, 10.0f, 3}};
    for (const Case& c : cases) {
        // std::vector<bool> packs its values into bits and can't be handed over as a run of bools,
        // hence the copy into an array.
        std::array<bool, 4> a{};
        std::copy(c.alive.begin(), c.alive.end(), a.begin());
        EXPECT_EQ(FirstInRange(at, a, at[0], c.range), c.victim) << c.range;
    }
}

TEST(MsmVictims, TheBotsCandidatesCountThePlayerTwice) {
    const std::vector<Vec3> at{{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {9, 0, 0}};
    const std::array<bool, 4> alive{true, true, true, true};
    std::vector<int> out;
    AttackCandidates(at, alive, 1, at[1], 3.0f, out);
    // The searching bot is index 1 and skips itself, and index 3 is out of range at nine units.
    // The player comes once in list order and once more at the end. Each call starts `out` afresh,
    // as the empty result after this one shows.
    EXPECT_EQ(out, (std::vector<int>{0, 2, 0}));
    AttackCandidates(at, alive, 1, at[1], 0.5f, out);
    EXPECT_TRUE(out.empty());
    const std::array<bool, 4> playerDead{false, true, true, true};
    AttackCandidates(at, playerDead, 1, at[1], 3.0f, out);
    EXPECT_EQ(out, (std::vector<int>{2}));
    // Drawn uniformly, the player comes up twice as often as the other bot.
    engine::Rng rng(3);
    AttackCandidates(at, alive, 1, at[1], 3.0f, out);
    int player = 0;
    for (int i = 0; i < 3000; ++i)
        player += out[static_cast<std::size_t>(rng.Range(0, static_cast<int>(out.size())))] == 0;
    // With 3000 draws the share strays by roughly 0.009 as its standard deviation, so 0.04 allows
    // more than four of them.
    EXPECT_NEAR(player / 3000.0, 2.0 / 3.0, 0.04);
}

TEST(MsmHunters, OneToThreeDrawsWithRepeatsAndTheLastEnemyAlwaysHunts) {
    engine::Rng rng(9);
    std::vector<int> out;
    // The number passed is the size of the list with the player at index 0, who is never drawn. A
    // size of 1 leaves no enemy; a size of 2 leaves only index 1, drawn twice.
    DrawHunters(rng, 1, out);
    EXPECT_TRUE(out.empty());
    for (int i = 0; i < 20; ++i) {
        DrawHunters(rng, 2, out);
        EXPECT_EQ(out, (std::vector<int>{1, 1}));
    }
    bool repeat = false;
    for (int i = 0; i < 200; ++i) {
        DrawHunters(rng, 16, out);
        ASSERT_EQ(out.size(), 3u);
        for (int k : out) {
            EXPECT_GE(k, 1);
            EXPECT_LE(k, 15);
        }
        // Three even draws from 15 enemies repeat in about 19 of 100 rounds, so 200 rounds without
        // a repeat would mean that repeats are being filtered out.
        repeat = repeat || out[0] == out[1] || out[1] == out[2] || out[0] == out[2];
    }
    EXPECT_TRUE(repeat) << "draws may pick the same enemy twice";
}

TEST(MsmMap, TheShuffleMovesEachElementInTurnToTheDrawnIndex) {
    struct Case {
        std::vector<int> draws;
        std::string result;
    };
    // Traced for draws 2, 0, 1: "abc" moves index 0 to 2 and becomes "bca", then index 1 to 0
    // gives "cba", then index 2 to 1 gives "cab". The index walks over positions of the changing
    // list, so one element may be moved twice and another not at all.
    const Case cases[] = {{{2, 0, 1}, "cab"}, {{0, 1, 2}, "abc"}, {{1, 1, 1}, "bca"}};
    for (const Case& c : cases) {
        std::vector<char> list{'a', 'b', 'c'};
        std::size_t k = 0;
        ShuffleByMoves(list, [&](int) { return c.draws[k++]; });
        EXPECT_EQ(std::string(list.begin(), list.end()), c.result);
    }
}

TEST(MsmMap, TheShuffleIsNotUniform) {
    // Three draws of three values make 27 equally likely sequences for only 6 orders. As 27 does
    // not divide by 6, some order gets at least 5 sequences and another at most 4, a ratio of 1.25
    // or more, which is why 1.2 can be asked for below.
    engine::Rng rng(21);
    std::map<std::string, int> counts;
    for (int i = 0; i < 27000; ++i) {
        std::vector<char> list{'a', 'b', 'c'};
        ShuffleByMoves(list, [&](int n) { return rng.Range(0, n); });
        ++counts[std::string(list.begin(), list.end())];
    }
    ASSERT_EQ(counts.size(), 6u);
    int lo = 1 << 30, hi = 0;
    for (const auto& [order, n] : counts) {
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_GT(static_cast<double>(hi) / lo, 1.2) << "some orders come up clearly more often";
}

}  // namespace
}  // namespace game::msm
