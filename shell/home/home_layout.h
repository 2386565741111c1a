#pragma once
// Where the home stage's figures and jar stand. Every figure gets a room: a rectangle on the
// ground, turned with the figure, that its poses fill (arms out to the sides need a wide room,
// a crouch with the arms forward a deep one). The rooms lie on the platform, clear of the jar's
// footprint and of each other, so no figure stands off the edge, inside the jar or with its
// arms through a neighbour. Contestant i wears in-game pose i + 1, and a level shows the first
// AIPlayerCount of them, so each slot's room is sized for the pose of its contestant (and for
// the home pose, which the figures may take instead) and every shown prefix of the list is
// balanced on screen.

#include <array>
#include <span>

#include "platform/core/math.h"

namespace game {

// A disc on the ground (the platform, the jar's stand): centre at floor height, radius.
struct StageDisc {
    engine::Vec3 centre;
    float radius;
};

// Where a figure stands, how it is turned (degrees about y) and how far its room reaches from
// there: to each side along its own x (across the shoulders), behind it and in front of it
// along its own z.
struct StagePlace {
    engine::Vec3 at;
    float yaw;
    float halfWidth;
    float back;
    float front;
};

inline constexpr StageDisc kStagePlatform{{0.0f, 0.0f, -1.3f}, 3.9f};
// The jar's footprint: its stand, at the front right of the player (world -x is the screen's
// right).
inline constexpr StageDisc kStageJar{{-1.15f, 0.0f, 1.7f}, 0.46f};
// The radius of the jar's glass; the coins lie within it.
inline constexpr float kStageJarGlassRadius = 0.36f;
inline constexpr int kStageContestants = 10;
// The camera's place: far and high enough that the platform's crowd and the jar fit the
// portrait screen between the counters and the buttons. It looks at (0, 1.05, 0), the
// stage's pivot, which the skins view turns about.
inline constexpr engine::Vec3 kStageCamera{0.0f, 5.0f, 9.9f};

// The player's figure, front and centre on its spot.
StagePlace PlayerStagePlace();
// The AI contestants' places, contestant 0 first.
std::span<const StagePlace> ContestantStagePlaces();

// The four corners of a place's room on the ground (y = the place's height).
std::array<engine::Vec3, 4> RoomCorners(const StagePlace& place);
// Whether two rooms overlap (they may touch).
bool RoomsOverlap(const StagePlace& a, const StagePlace& b);
// Whether a room reaches into a disc.
bool RoomTouchesDisc(const StagePlace& place, const StageDisc& disc);
// Whether a room lies wholly on a disc.
bool RoomInsideDisc(const StagePlace& place, const StageDisc& disc);

}  // namespace game
