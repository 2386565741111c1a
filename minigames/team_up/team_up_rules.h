#pragma once
// The rules of the team-up game that need no scene: how a wave is shaped (circles, places,
// size), where its circles settle, where members stand in a circle, who holds a place in a
// circle, the joystick's maths and the wave clock's text.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class Rng;
}

namespace game::teamup {

inline constexpr int kSpawnSlots = 35;
inline constexpr int kNoSpot = -1;

// --- waves

struct WaveShape {
    int numOfCircle = 0;
    int numPerCircle = 0;
    float scaleStat = 1.0f;
};

// Two circles in the last wave (`wave` < 2, waves count down), else 3 to 5.
int DrawCircleCount(int wave, engine::Rng& rng);
// 0.9 to the power (8 - places).
float ScaleStat(int numPerCircle);
// The places of a wave of `numOfCircle` circles with `aliveCount` contestants: (alive - 2) /
// circles each, so at least two drop out. Every wave keeps at least one place: when there are
// fewer places to share than circles, the wave has as many one-place circles as it can share.
WaveShape ShapeWave(int numOfCircle, int aliveCount);

// Points in [min, max] (x, z; y = 0), each at least `minGap` from those drawn before it. When a
// point cannot be placed after many draws (a box too small for the gap), the draw that is the
// farthest from the others is taken, so the call always ends.
std::vector<engine::Vec3> CircleTargets(int count, engine::Vec2 min, engine::Vec2 max, float minGap,
                                        engine::Rng& rng);
// A fresh random point of the same box (where a circle appears before drifting).
engine::Vec3 RandomPointIn(engine::Vec2 min, engine::Vec2 max, engine::Rng& rng);

// The standing spots of a circle, as offsets from its centre: the backward unit vector turned
// by -360 / places * i degrees about the vertical, times `radius` * `scaleStat`.
std::vector<engine::Vec3> CircleSpots(int places, float radius, float scaleStat);

// --- who holds a place in a circle

// The members of one circle. A member is known by its id; bots take a standing spot (the
// lowest free one), the player counts without one. Leaving frees exactly the leaver's own spot,
// and a contestant that is not a member cannot leave, so the count is always the number of
// members: never negative, never a phantom.
class CircleRoster {
  public:
    void Reset(int places);

    int places() const { return places_; }
    int count() const { return static_cast<int>(members_.size()); }
    int left() const { return places_ - count(); }
    bool full() const { return count() >= places_; }
    bool Contains(int member) const;
    // The member's spot, or kNoSpot (no spot, or not a member).
    int SpotOf(int member) const;

    // Joins `member`: its spot index (kNoSpot when it takes none), or nothing when the circle
    // is full or it is already a member.
    std::optional<int> Join(int member, bool takesSpot);
    // False when `member` holds no place here.
    bool Leave(int member);
    void Clear();

  private:
    struct Member {
        int id = 0;
        int spot = kNoSpot;
    };
    int places_ = 0;
    std::vector<Member> members_;
    std::vector<bool> spotTaken_;
};

// --- joysticks

enum class TeamUp_AxisOptions : int { Both = 0, Horizontal = 1, Vertical = 2 };

// The joystick's value for a finger `offset` from the ring's centre, in ring radii: restricted
// to its axis, zero at or inside the dead zone, clamped to length 1 outside the ring.
engine::Vec2 JoystickInput(engine::Vec2 offset, float deadZone, TeamUp_AxisOptions axes);
// One axis snapped to -1, 0 or 1 by the direction of `input` (`horizontal` picks the axis).
float SnapFloat(float value, engine::Vec2 input, TeamUp_AxisOptions axes, bool horizontal);
// How far the floating ring follows a finger that is `length` radii out along `direction`
// (in pixels of the given radius).
engine::Vec2 FloatingRingShift(float length, engine::Vec2 direction, float moveThreshold,
                               float radius);
// The swipe mover's target for a player at `position` swiped along `d` (screen pixels, any
// length): one unit along the swipe, with the arena's bounds as limits.
engine::Vec3 SwipeTarget(engine::Vec3 position, engine::Vec2 d, engine::Vec2 arenaMin,
                         engine::Vec2 arenaMax);

// --- display

// The wave clock: the whole part of `seconds`, with a leading "0" below 10 ("15", "09").
std::string ClockText(float seconds);
// Places left on a circle: the number, or nothing when the circle is full.
std::string PlacesText(int left);

}  // namespace game::teamup
