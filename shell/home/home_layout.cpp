#include "shell/home/home_layout.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::Vec3;

// The rooms, sized for the poses (see the stage test, which measures each posed figure and
// checks it stays inside its room). Rows run back from the player; each figure of a row stands
// in a gap of the row in front, so faces and numbers are not hidden behind a neighbour.
constexpr std::array<StagePlace, kStageContestants> kContestants{{
    {{1.5f, 0, 0.5f}, 40, 0.87f, 0.21f, 0.21f},       // 1: arms out to the sides
    {{-1.2f, 0, -1.2f}, -40, 0.8f, 0.19f, 0.55f},     // 2: balancing, arms out, a knee up
    {{0.6f, 0, -1.0f}, 5, 0.49f, 0.21f, 0.21f},       // 3: hands on the head
    {{1.95f, 0, -1.35f}, 25, 0.48f, 0.19f, 0.73f},    // 4: crouching, arms forward
    {{-0.2f, 0, -2.0f}, -5, 0.49f, 0.21f, 0.21f},     // 5: hands on the hips
    {{1.05f, 0, -2.5f}, 15, 0.48f, 0.69f, 0.83f},     // 6: reaching forward, a leg back
    {{-2.15f, 0, -2.15f}, -25, 0.48f, 0.27f, 0.21f},  // 7: arms straight up
    {{-0.9f, 0, -3.5f}, -5, 0.5f, 0.21f, 0.21f},      // 8: leaning, an arm overhead
    {{-2.1f, 0, -3.35f}, -5, 0.48f, 0.66f, 0.57f},    // 9: mid-stride
    {{2.3f, 0, -2.8f}, 20, 0.48f, 0.19f, 0.66f},      // 10: hands on the knees
}};

// The ground axes of a room turned by `yaw` degrees (the engine turns +z toward +x).
void Axes(float yaw, Vec3& across, Vec3& ahead) {
    const float r = yaw * 3.14159265f / 180.0f;
    across = {std::cos(r), 0, -std::sin(r)};
    ahead = {std::sin(r), 0, std::cos(r)};
}

// The interval a room covers along a ground axis.
void Project(const StagePlace& place, Vec3 axis, float& low, float& high) {
    low = high = 0;
    bool first = true;
    for (const Vec3& corner : RoomCorners(place)) {
        const float d = corner.x * axis.x + corner.z * axis.z;
        low = first ? d : std::min(low, d);
        high = first ? d : std::max(high, d);
        first = false;
    }
}

}  // namespace

StagePlace PlayerStagePlace() {
    return {{0.0f, 0.0f, 0.55f}, -8, 0.48f, 0.19f, 0.21f};
}

std::span<const StagePlace> ContestantStagePlaces() {
    return kContestants;
}

std::array<Vec3, 4> RoomCorners(const StagePlace& place) {
    Vec3 across, ahead;
    Axes(place.yaw, across, ahead);
    const Vec3 x = across * place.halfWidth;
    const Vec3 back = ahead * -place.back, front = ahead * place.front;
    return {place.at - x + back, place.at + x + back, place.at + x + front, place.at - x + front};
}

bool RoomsOverlap(const StagePlace& a, const StagePlace& b) {
    Vec3 axes[4];
    Axes(a.yaw, axes[0], axes[1]);
    Axes(b.yaw, axes[2], axes[3]);
    for (const Vec3& axis : axes) {
        float aLow, aHigh, bLow, bHigh;
        Project(a, axis, aLow, aHigh);
        Project(b, axis, bLow, bHigh);
        if (aHigh <= bLow || bHigh <= aLow) return false;  // a separating axis
    }
    return true;
}

bool RoomTouchesDisc(const StagePlace& place, const StageDisc& disc) {
    Vec3 across, ahead;
    Axes(place.yaw, across, ahead);
    const Vec3 d = disc.centre - place.at;
    // The room's point nearest the disc's centre, in the room's own axes.
    const float u = std::clamp(d.x * across.x + d.z * across.z, -place.halfWidth, place.halfWidth);
    const float v = std::clamp(d.x * ahead.x + d.z * ahead.z, -place.back, place.front);
    const Vec3 nearest = place.at + across * u + ahead * v;
    const float dx = nearest.x - disc.centre.x, dz = nearest.z - disc.centre.z;
    return dx * dx + dz * dz < disc.radius * disc.radius;
}

bool RoomInsideDisc(const StagePlace& place, const StageDisc& disc) {
    for (const Vec3& corner : RoomCorners(place)) {
        const float dx = corner.x - disc.centre.x, dz = corner.z - disc.centre.z;
        if (dx * dx + dz * dz > disc.radius * disc.radius) return false;
    }
    return true;
}

}  // namespace game
