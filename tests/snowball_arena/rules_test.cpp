// The snowball arena's rules, free of the scene: the season set-up, speed-ups and the revive's
// slow-down of the pace, the clock text, the brick grid, the pieces of floor, the pool's ring.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "minigames/snowball_arena/sutdat_rules.h"

namespace game::sutdat {
namespace {

constexpr float kEps = 1e-4f;

Pace ScenePace() {
    return {.interval = 4.0f,
            .maxInterval = 2.5f,
            .intervalSpawnPl = 6.0f,
            .maxIntervalSpawnPl = 4.0f,
            .timeMove = 2.0f,
            .maxTimeMove = 1.0f};
}

TEST(SutDatSeason, AdjustsThePaceBySeason) {
    struct Case {
        int season;
        float timeMove;     // after the set-up, from 2.0
        float intervalCut;  // the part every interval loses
    };
    // Season increase 10 percent: seasons 0 and 1 fall slower; 3 cuts by 10, 4 and on by 20.
    const Case cases[] = {
        {0, 2.5f, 0.0f},         {1, 2.3f, 0.0f},        {2, 2.0f, 0.0f},
        {3, 2.0f * 0.95f, 0.1f}, {4, 2.0f * 0.9f, 0.2f}, {9, 2.0f * 0.9f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.season);
        const Pace p = SeasonSetUp(ScenePace(), c.season, 10);
        EXPECT_NEAR(p.timeMove, c.timeMove, kEps);
        EXPECT_NEAR(p.interval, 4.0f * (1 - c.intervalCut), kEps);
        EXPECT_NEAR(p.maxInterval, 2.5f * (1 - c.intervalCut), kEps);
        EXPECT_NEAR(p.intervalSpawnPl, 6.0f * (1 - c.intervalCut), kEps);
        EXPECT_NEAR(p.maxIntervalSpawnPl, 4.0f * (1 - c.intervalCut), kEps);
        EXPECT_NEAR(p.maxTimeMove, 1.0f, kEps);  // the fall time's floor stays
    }
}

TEST(SutDatSeason, StepsBySeason) {
    const int expected[] = {0, 0, 0, 1, 2, 2, 2};
    for (int v = 0; v < 7; ++v)
        EXPECT_EQ(SeasonSteps(v), expected[v]) << v;
}

TEST(SutDatSpeedUp, ShortensUntilTheFloors) {
    Pace p = ScenePace();
    p.maxTimeMove = 0.1f;  // the fall time stays above its floor throughout
    for (int k = 0; k < 5; ++k)
        SpeedUp(p);
    EXPECT_NEAR(p.interval, 4.0f * std::pow(0.9f, 5.0f), kEps);  // 2.36...
    EXPECT_NEAR(p.interval, 2.36196f, 1e-3f);
    const float before = p.interval;
    SpeedUp(p);
    EXPECT_FLOAT_EQ(p.interval, before);  // below its floor: no longer shortened
    // The aimed period has its own floor: 6 x 0.9^4 = 3.94 is the first value under 4.
    EXPECT_NEAR(p.intervalSpawnPl, 6.0f * std::pow(0.9f, 4.0f), kEps);
    EXPECT_NEAR(p.timeMove, 2.0f * std::pow(0.9f, 6.0f), kEps);
}

TEST(SutDatSpeedUp, StopsOnceSnowballsFallAsFastAsAllowed) {
    Pace p = ScenePace();
    p.timeMove = 1.0f;  // at its floor
    const Pace before = p;
    SpeedUp(p);
    EXPECT_FLOAT_EQ(p.timeMove, before.timeMove);
    EXPECT_FLOAT_EQ(p.interval, before.interval);
    EXPECT_FLOAT_EQ(p.intervalSpawnPl, before.intervalSpawnPl);
}

TEST(SutDatRevivePace, LengthensByHalfAtMostBackToTheStart) {
    struct Case {
        float interval, intervalSpawnPl;  // before the revive
        float v;
        float interval2, intervalSpawnPl2;  // after
    };
    const Case cases[] = {
        {2.0f, 3.0f, -50.0f, 3.0f, 4.5f},  // half as long again
        {3.0f, 5.0f, -50.0f, 4.0f, 6.0f},  // capped at the set-up values 4 and 6
        {4.0f, 6.0f, 50.0f, 2.0f, 3.0f},   // a positive v shortens
    };
    for (const Case& c : cases) {
        Pace p = ScenePace();
        p.interval = c.interval;
        p.intervalSpawnPl = c.intervalSpawnPl;
        ManipulateSnowballPros(p, c.v, 4.0f, 6.0f);
        EXPECT_NEAR(p.interval, c.interval2, kEps) << c.interval;
        EXPECT_NEAR(p.intervalSpawnPl, c.intervalSpawnPl2, kEps) << c.intervalSpawnPl;
    }
}

TEST(SutDatClock, Text) {
    struct Case {
        int seconds;
        bool isTime;
        const char* text;
    };
    const Case cases[] = {{30, true, "00:30"}, {9, true, "00:09"},  {0, true, "00:00"},
                          {75, true, "01:15"}, {60, true, "01:00"}, {30, false, "30"},
                          {7, false, "7"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClockText(c.seconds, c.isTime), c.text) << c.seconds;
}

GridLayout Layout() {
    GridLayout g;
    g.minX = -5.0f;
    g.maxX = 5.0f;
    g.minZ = -4.0f;
    g.maxZ = 4.0f;
    return g;
}

TEST(SutDatGrid, RowsFromTheCornerWithOddRowsShifted) {
    const Grid grid = LayOutGrid(Layout());
    ASSERT_FALSE(grid.rows.empty());
    for (std::size_t i = 0; i < grid.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const GridRow& row = grid.rows[i];
        EXPECT_NEAR(row.starter.z, -4.0f + 1.5f * static_cast<float>(i), kEps);
        EXPECT_NEAR(row.starter.y, -0.28f, kEps);
        EXPECT_NEAR(row.starter.x, i % 2 == 1 ? -5.0f + 0.872f : -5.0f, kEps);
        // Brick 0 takes the starter's place; the rest 1.72 apart; only the last beyond maxX.
        for (int j = 0; j < row.count; ++j) {
            const GridBrick& b = grid.bricks[static_cast<std::size_t>(row.first + j)];
            EXPECT_EQ(b.row, static_cast<int>(i));
            EXPECT_EQ(b.column, j);
            EXPECT_NEAR(b.position.x, row.starter.x + 1.72f * static_cast<float>(j), kEps);
            EXPECT_NEAR(b.position.z, row.starter.z, kEps);
            EXPECT_EQ(b.position.x > 5.0f, j == row.count - 1);
        }
    }
    // Only the last row's starter lies beyond maxZ.
    for (std::size_t i = 0; i < grid.rows.size(); ++i)
        EXPECT_EQ(grid.rows[i].starter.z > 4.0f, i + 1 == grid.rows.size()) << i;
    EXPECT_EQ(grid.rows.size(), 7u);   // z = -4, -2.5, ..., 5
    EXPECT_EQ(grid.rows[0].count, 7);  // x = -5 ... 5.32
    EXPECT_EQ(grid.rows[1].count, 7);  // x = -4.128 ... 4.472, and 6.192 beyond
}

TEST(SutDatGrid, ARowWithNoStepIsCapped) {
    GridLayout g = Layout();
    g.horizontal = {0, 0, 0};
    g.maxZ = -4.0f;  // two rows
    const Grid grid = LayOutGrid(g);
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.rows[0].count, 10000);  // j = 0 .. 9999
}

// A strip of bricks in a line (each touching the next), with holes where `solid` is false.
std::vector<std::vector<int>> Line(int n) {
    std::vector<std::vector<int>> around(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (i > 0) around[static_cast<std::size_t>(i)].push_back(i - 1);
        if (i + 1 < n) around[static_cast<std::size_t>(i)].push_back(i + 1);
    }
    return around;
}

TEST(SutDatPieces, FloodFillAndTheLargestPiece) {
    struct Case {
        const char* name;
        std::vector<bool> solid;  // along a line of bricks
        std::vector<int> sizes;   // the pieces in the order found
        int largest;
    };
    const Case cases[] = {
        {"whole floor", {true, true, true, true}, {4}, 0},
        {"joined only through a hole", {true, true, false, true, true, true}, {2, 3}, 1},
        {"a brick whose neighbours are holes", {false, true, false}, {1}, 0},
        {"a tie: the first wins", {true, true, false, true, true}, {2, 2}, 0},
        {"no floor", {false, false}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.solid.size());
        const auto around = Line(n);
        const auto solid = std::make_unique<bool[]>(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            solid[static_cast<std::size_t>(i)] = c.solid[static_cast<std::size_t>(i)];
        const std::vector<Piece> pieces =
            FindPieces(around, std::span<const bool>(solid.get(), static_cast<std::size_t>(n)));
        ASSERT_EQ(pieces.size(), c.sizes.size());
        int total = 0;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_EQ(pieces[k].size(), c.sizes[k]);
            total += pieces[k].size();
        }
        int solidCount = 0;
        for (bool s : c.solid)
            solidCount += s;
        EXPECT_EQ(total, solidCount);  // every solid brick in exactly one piece
        EXPECT_EQ(LargestPiece(pieces), c.largest);
    }
}

TEST(SutDatPieces, FillsDepthFirstInNeighbourOrder) {
    // 0 touches 1 and 2; 1 touches 3: a depth-first fill from 0 goes 0, 1, 3, 2.
    const std::vector<std::vector<int>> around{{1, 2}, {0, 3}, {0}, {1}};
    const bool solid[] = {true, true, true, true};
    const std::vector<Piece> pieces = FindPieces(around, solid);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].bricks, (std::vector<int>{0, 1, 3, 2}));
}

TEST(SutDatRing, HandsOutInTurnAndTakesOverTheOldest) {
    Ring ring(3);
    std::vector<int> out;
    for (int k = 0; k < 7; ++k)
        out.push_back(ring.Next());
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(ring.size(), 3);  // it never grows
    Ring empty(0);
    EXPECT_EQ(empty.Next(), -1);
}

TEST(SutDatAim, WhereAimedSnowballsStart) {
    const engine::Vec3 player{2.0f, 0.05f, -1.0f};
    const engine::Vec3 ahead = AimedStart(player, {0, 0, 1}, 3.0f, 23.0f);
    EXPECT_NEAR(ahead.x, 2.0f, kEps);
    EXPECT_NEAR(ahead.y, 23.0f, kEps);
    EXPECT_NEAR(ahead.z, 2.0f, kEps);
    const engine::Vec3 around = AimedStartAround(player, -1.0f, 0.5f, 3.0f, 23.0f);
    EXPECT_NEAR(around.x, -1.0f, kEps);
    EXPECT_NEAR(around.z, 0.5f, kEps);
    EXPECT_NEAR(around.y, 23.0f, kEps);
}

}  // namespace
}  // namespace game::sutdat
