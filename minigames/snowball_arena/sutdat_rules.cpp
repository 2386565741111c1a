/*
 * Holds the arena's arithmetic as plain functions that keep no state between calls: difficulty
 * pace, clock text, floor layout, connected pieces and snowball aim. SeasonSetUp returns an
 * adjusted copy of the pace, while SpeedUp and ManipulateSnowballPros change the caller's own.
 * FindPieces works on brick indices and its result feeds LargestPiece.
 */
#include "minigames/snowball_arena/sutdat_rules.h"

#include <algorithm>

namespace game::sutdat {

int SeasonSteps(int victoryAllCount) {
    if (victoryAllCount <= 2) return 0;
    return victoryAllCount == 3 ? 1 : 2;
}

Pace SeasonSetUp(Pace p, int v, int seasonIncrease) {
    if (v <= 0) {
        p.timeMove += p.timeMove * 0.25f;
    } else if (v == 1) {
        p.timeMove += p.timeMove * 0.15f;
    }
    // The slow-down above is for v up to 1 and this cut starts at 3, so they never combine and 2
    // changes nothing. With seasonIncrease 10, v of 3 cuts the intervals by 10% and timeMove by
    // 5%; from 4 on it is 20% and 10%.
    const float cut = static_cast<float>(SeasonSteps(v) * seasonIncrease) / 100.0f;
    p.interval -= p.interval * cut;
    p.maxInterval -= p.maxInterval * cut;
    p.intervalSpawnPl -= p.intervalSpawnPl * cut;
    p.maxIntervalSpawnPl -= p.maxIntervalSpawnPl * cut;
    p.timeMove -= p.timeMove * cut / 2.0f;
    return p;
}

void SpeedUp(Pace& p) {
    // The max values are lower limits, since the pace quickens by shrinking. Once timeMove reaches
    // its limit the intervals stop too. The test precedes the cut, so the last step may pass the
    // limit: 1.05 against 1.0 ends at 0.945.
    if (p.timeMove <= p.maxTimeMove) return;
    p.timeMove *= 0.9f;
    if (p.interval > p.maxInterval) p.interval *= 0.9f;
    if (p.intervalSpawnPl > p.maxIntervalSpawnPl) p.intervalSpawnPl *= 0.9f;
}

void ManipulateSnowballPros(Pace& p, float v, float capInterval, float capIntervalSpawnPl) {
    p.interval -= p.interval * v / 100.0f;
    p.intervalSpawnPl -= p.intervalSpawnPl * v / 100.0f;
    // The caps are upper bounds: an interval of 2 cut by 10 percent is 1.8, and a cap of 1.5
    // brings it to 1.5.
    p.interval = std::min(p.interval, capInterval);
    p.intervalSpawnPl = std::min(p.intervalSpawnPl, capIntervalSpawnPl);
}

std::string ClockText(int t, bool isTime) {
    if (!isTime) return std::to_string(t);
    const int minutes = t / 60;
    const int seconds = t % 60;
    // The leading zero is fixed, which fits times from 0 to under ten minutes: 75 gives "01:15".
    return "0" + std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

Grid LayOutGrid(const GridLayout& g) {
    constexpr int kMaxRows = 1000;
    constexpr int kMaxPerRow = 9999;
    Grid grid;
    const engine::Vec3 origin{g.minX, g.floorY, g.minZ};
    for (int i = 0; i < kMaxRows; ++i) {
        GridRow row;
        row.starter = origin + g.vertical * static_cast<float>(i);
        if (i % 2 == 1) row.starter.x += g.oddRowShift;
        row.first = static_cast<int>(grid.bricks.size());
        for (int j = 0; j <= kMaxPerRow; ++j) {
            const engine::Vec3 at = row.starter + g.horizontal * static_cast<float>(j);
            grid.bricks.push_back({at, i, j});
            ++row.count;
            // A row with no step along x would never pass maxX: the cap ends it.
            if (at.x > g.maxX) break;
        }
        grid.rows.push_back(row);
        if (row.starter.z > g.maxZ) break;
    }
    return grid;
}

std::vector<Piece> FindPieces(std::span<const std::vector<int>> neighbours,
                              std::span<const bool> solid) {
    const std::size_t n = std::min(neighbours.size(), solid.size());
    std::vector<char> visited(n, 0);
    std::vector<Piece> pieces;
    std::vector<std::pair<int, std::size_t>> stack;  // brick, next neighbour to look at
    for (std::size_t start = 0; start < n; ++start) {
        if (!solid[start] || visited[start]) continue;
        Piece piece;
        visited[start] = 1;
        piece.bricks.push_back(static_cast<int>(start));
        stack.push_back({static_cast<int>(start), 0});
        while (!stack.empty()) {
            // These references die when push_back below reallocates the stack, so next is advanced
            // before the push and neither is used after it.
            auto& [brick, next] = stack.back();
            const std::vector<int>& around = neighbours[static_cast<std::size_t>(brick)];
            if (next >= around.size()) {
                stack.pop_back();
                continue;
            }
            const int other = around[next++];
            if (other < 0 || static_cast<std::size_t>(other) >= n) continue;
            const auto o = static_cast<std::size_t>(other);
            if (!solid[o] || visited[o]) continue;
            // Marked when pushed, not when popped, so a brick reached from several neighbours is
            // listed once.
            visited[o] = 1;
            piece.bricks.push_back(other);
            stack.push_back({other, 0});
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

int LargestPiece(std::span<const Piece> pieces) {
    int best = -1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Strictly greater keeps the earliest piece on a tie; an empty list gives -1.
        if (best < 0 || pieces[i].size() > pieces[static_cast<std::size_t>(best)].size()) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

engine::Vec3 AimedStart(engine::Vec3 player, engine::Vec3 forward, float ahead, float height) {
    // The player's own height is replaced. From (2, 1, 3), facing (0, 0, 1) with ahead 4 and
    // height 10, the start is (2, 10, 7).
    return engine::Vec3{player.x, height, player.z} + forward * ahead;
}

engine::Vec3 AimedStartAround(engine::Vec3 player, float u, float w, float ahead, float height) {
    // The direction has no y part, so the result lies exactly at height; its distance is ahead
    // times the length of (u, w).
    return engine::Vec3{player.x, height, player.z} + engine::Vec3{u, 0, w} * ahead;
}

}  // namespace game::sutdat
