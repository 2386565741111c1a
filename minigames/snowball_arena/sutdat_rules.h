#pragma once
// The snowball arena's rules as plain functions, free of the scene: the season set-up and the
// speed-ups of the match's pace, the revive's slow-down, the clock text, the brick grid's
// layout, the connected pieces of floor and the choice of the largest, and the fixed-size
// first-in-first-out ring the object pool hands objects out from.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace game::sutdat {

// How fast the match runs: the pauses between snowballs, their fall time, and the floors the
// speed-ups stop at.
struct Pace {
    float interval = 0;            // between pairs of random snowballs
    float maxInterval = 0;         // the lowest `interval` is shortened to
    float intervalSpawnPl = 0;     // period of the aimed snowballs
    float maxIntervalSpawnPl = 0;  // its lowest value
    float timeMove = 0;            // fall time
    float maxTimeMove = 0;         // its lowest value
};

// 0 for seasons 0..2, 1 for season 3, 2 from season 4 on.
int SeasonSteps(int victoryAllCount);
// The scene's pace adjusted for the season (`victoryAllCount` wins of the whole catalogue):
// slower falls in the first two seasons, every interval shorter by steps x `seasonIncrease`
// percent later on (the fall time by half that).
Pace SeasonSetUp(Pace scene, int victoryAllCount, int seasonIncrease);
// One speed-up: nothing once the fall time is at its floor; otherwise the fall time and each
// interval still above its floor shrink by a tenth.
void SpeedUp(Pace& pace);
// Lengthens (v < 0) or shortens (v > 0) both spawn pauses by v percent, never beyond the
// values `capInterval` and `capIntervalSpawnPl` (those after the season set-up).
void ManipulateSnowballPros(Pace& pace, float v, float capInterval, float capIntervalSpawnPl);

// The countdown's text: "mm:ss" with minutes and seconds (30 -> "00:30", 9 -> "00:09") when
// `isTime`, the plain number otherwise.
std::string ClockText(int seconds, bool isTime);

// The brick grid from (minX, floorY, minZ): rows `vertical` apart, odd rows shifted
// `oddRowShift` toward +x, bricks `horizontal` apart along a row until the one just placed lies
// beyond maxX; rows until the starter of the last one lies beyond maxZ.
struct GridLayout {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    float floorY = -0.28f;
    engine::Vec3 horizontal{1.72f, 0, 0};
    engine::Vec3 vertical{0, 0, 1.5f};
    float oddRowShift = 0.872f;
};
struct GridBrick {
    engine::Vec3 position;
    int row = 0;
    int column = 0;
};
struct GridRow {
    engine::Vec3 starter;  // the row starter's place (deactivated; brick 0 takes it)
    int first = 0;         // index of its first brick in the brick list
    int count = 0;
};
struct Grid {
    std::vector<GridRow> rows;
    std::vector<GridBrick> bricks;
};
Grid LayOutGrid(const GridLayout& layout);

// One connected piece of solid floor: its bricks in the order the fill reached them.
struct Piece {
    std::vector<int> bricks;
    int size() const { return static_cast<int>(bricks.size()); }
};
// The connected pieces of the solid bricks, found by depth-first fills started at each solid
// brick in list order that no earlier fill reached; a fill visits neighbours in their order
// and only solid ones. `neighbours[i]` lists brick i's neighbours.
std::vector<Piece> FindPieces(std::span<const std::vector<int>> neighbours,
                              std::span<const bool> solid);
// The index of the largest piece; the earliest wins a tie; -1 when there is none.
int LargestPiece(std::span<const Piece> pieces);

// A fixed ring of `size` slots handed out first in first out: Next() gives the slot at the head
// and moves it to the tail, so when more are wanted at once than there are, the oldest is taken
// over while still in use. It never grows.
class Ring {
  public:
    explicit Ring(int size = 0) : size_(size > 0 ? size : 0) {}
    int size() const { return size_; }
    // The slot to hand out, or -1 for an empty ring.
    int Next() {
        if (size_ == 0) return -1;
        const int slot = head_;
        head_ = (head_ + 1) % size_;
        return slot;
    }

  private:
    int size_ = 0;
    int head_ = 0;
};

// Where an aimed snowball starts: above the player, `ahead` units along its facing (the
// first of a pair), or at ahead x (u, 0, w) around it (the second).
engine::Vec3 AimedStart(engine::Vec3 player, engine::Vec3 forward, float ahead, float height);
engine::Vec3 AimedStartAround(engine::Vec3 player, float u, float w, float ahead, float height);

}  // namespace game::sutdat
