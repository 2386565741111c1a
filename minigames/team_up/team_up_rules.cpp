/*
 * Works out the numbers of a team-up round from plain arguments and a passed-in random source.
 * ShapeWave turns a circle count into places and a size, CircleTargets spreads the circles over a
 * box, CircleSpots lays out the standing places inside one, and CircleRoster tracks who holds
 * them. CircleRoster is the one piece with state, and it admits nobody until Reset has given it
 * places. The remaining functions turn finger offsets into movement and numbers into display text.
 */
#include "minigames/team_up/team_up_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace game::teamup {
namespace {

constexpr int kDrawsPerTarget = 2000;

// An empty list gives infinity, so the first circle meets whatever finite gap is asked for on its
// first draw.
float NearestGap(engine::Vec3 p, const std::vector<engine::Vec3>& chosen) {
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Vec3& q : chosen)
        best = std::min(best, glm::distance(p, q));
    return best;
}

}  // namespace

int DrawCircleCount(int wave, engine::Rng& rng) {
    return wave < 2 ? 2 : rng.Range(3, 6);
}

// Eight places give 1, five give 0.9 cubed, about 0.73, and more than eight give a scale above 1.
float ScaleStat(int numPerCircle) {
    return std::pow(0.9f, static_cast<float>(8 - numPerCircle));
}

WaveShape ShapeWave(int numOfCircle, int aliveCount) {
    WaveShape shape;
    // With 35 alive and 4 circles, 33 are shared as 8 places each, 32 in all, so 3 drop out. With
    // 4 alive and 5 circles, the clamp leaves 2 circles of one place.
    const int toShare = std::max(1, aliveCount - 2);
    shape.numOfCircle = std::clamp(numOfCircle, 1, toShare);
    shape.numPerCircle = toShare / shape.numOfCircle;
    shape.scaleStat = ScaleStat(shape.numPerCircle);
    return shape;
}

engine::Vec3 RandomPointIn(engine::Vec2 min, engine::Vec2 max, engine::Rng& rng) {
    return {rng.Range(min.x, max.x), 0.0f, rng.Range(min.y, max.y)};
}

std::vector<engine::Vec3> CircleTargets(int count, engine::Vec2 min, engine::Vec2 max, float minGap,
                                        engine::Rng& rng) {
    std::vector<engine::Vec3> chosen;
    chosen.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        engine::Vec3 best = RandomPointIn(min, max, rng);
        float bestGap = NearestGap(best, chosen);
        for (int draw = 1; draw < kDrawsPerTarget && bestGap < minGap; ++draw) {
            const engine::Vec3 p = RandomPointIn(min, max, rng);
            const float gap = NearestGap(p, chosen);
            if (gap > bestGap) {
                best = p;
                bestGap = gap;
            }
        }
        if (bestGap < minGap) {
            engine::Log::Warning("team up: circle {} settles {:.2f} from another (wanted {:.2f})",
                                 i, bestGap, minGap);
        }
        chosen.push_back(best);
    }
    return chosen;
}

std::vector<engine::Vec3> CircleSpots(int places, float radius, float scaleStat) {
    std::vector<engine::Vec3> spots;
    if (places <= 0) return spots;
    spots.reserve(static_cast<std::size_t>(places));
    for (int i = 0; i < places; ++i) {
        const float degrees = -360.0f / static_cast<float>(places) * static_cast<float>(i);
        spots.push_back(engine::AngleAxis(degrees, engine::Vector3::up) * engine::Vector3::back *
                        radius * scaleStat);
    }
    return spots;
}

// --- CircleRoster

void CircleRoster::Reset(int places) {
    places_ = std::max(0, places);
    members_.clear();
    members_.reserve(static_cast<std::size_t>(places_));
    spotTaken_.assign(static_cast<std::size_t>(places_), false);
}

void CircleRoster::Clear() {
    members_.clear();
    std::fill(spotTaken_.begin(), spotTaken_.end(), false);
}

bool CircleRoster::Contains(int member) const {
    return std::any_of(members_.begin(), members_.end(),
                       [member](const Member& m) { return m.id == member; });
}

int CircleRoster::SpotOf(int member) const {
    for (const Member& m : members_) {
        if (m.id == member) return m.spot;
    }
    return kNoSpot;
}

// A result holding kNoSpot is still a success and only nullopt means refused, so callers must test
// the optional, not the number.
std::optional<int> CircleRoster::Join(int member, bool takesSpot) {
    if (full() || Contains(member)) return std::nullopt;
    int spot = kNoSpot;
    if (takesSpot) {
        // Members never outnumber places, so a bot always finds a free spot.
        const auto free = std::find(spotTaken_.begin(), spotTaken_.end(), false);
        if (free != spotTaken_.end()) {
            *free = true;
            spot = static_cast<int>(free - spotTaken_.begin());
        }
    }
    members_.push_back({member, spot});
    return spot;
}

bool CircleRoster::Leave(int member) {
    const auto it = std::find_if(members_.begin(), members_.end(),
                                 [member](const Member& m) { return m.id == member; });
    if (it == members_.end()) return false;
    // The spot is freed before the erase, which invalidates the iterator. The others keep their
    // spots: when spot 1 of 0, 1 and 2 empties, the next bot gets 1.
    if (it->spot != kNoSpot) spotTaken_[static_cast<std::size_t>(it->spot)] = false;
    members_.erase(it);
    return true;
}

// --- joysticks

engine::Vec2 JoystickInput(engine::Vec2 offset, float deadZone, TeamUp_AxisOptions axes) {
    // The axis is cut before the length is taken, so sideways drift cannot lift a restricted stick
    // out of its dead zone.
    if (axes == TeamUp_AxisOptions::Horizontal) offset.y = 0.0f;
    if (axes == TeamUp_AxisOptions::Vertical) offset.x = 0.0f;
    const float length = glm::length(offset);
    if (length <= std::fabs(deadZone)) return {0, 0};
    if (length > 1.0f) return offset / length;
    return offset;
}

float SnapFloat(float value, engine::Vec2 input, TeamUp_AxisOptions axes, bool horizontal) {
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axes != TeamUp_AxisOptions::Both) return sign;
    const float length = glm::length(input);
    if (length <= 0.0f) return 0.0f;
    // The angle is measured from straight up, 0 to 180 degrees, and the clamp keeps rounding from
    // pushing acos out of its domain. Input (0.3, 0.9) lies about 18 degrees off, so horizontal
    // gives 0 and vertical gives 1.
    const float cosine = std::clamp(input.y / length, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    if (horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

engine::Vec2 FloatingRingShift(float length, engine::Vec2 direction, float moveThreshold,
                               float radius) {
    const float threshold = std::fabs(moveThreshold);
    if (length <= threshold) return {0, 0};
    // At 1.5 radii with threshold 1 and radius 100, the ring moves 50 pixels, which puts the
    // finger back on the threshold.
    return direction * (length - threshold) * radius;
}

engine::Vec3 SwipeTarget(engine::Vec3 position, engine::Vec2 d, engine::Vec2 arenaMin,
                         engine::Vec2 arenaMax) {
    engine::Vec3 n{d.x, 0.0f, d.y};
    const float length = glm::length(n);
    if (length <= 0.0f) return {position.x, 0.0f, position.z};
    n /= length;
    float x = position.x + n.x;
    float z = position.z + n.z;
    // Only the bound ahead is applied on each axis, so a player already beyond the opposite edge
    // walks back in and is not snapped to it.
    x = n.x < 0.0f ? std::max(x, arenaMin.x) : std::min(x, arenaMax.x);
    z = n.z < 0.0f ? std::max(z, arenaMin.y) : std::min(z, arenaMax.y);
    return {x, 0.0f, z};
}

// --- display

std::string ClockText(float seconds) {
    // Truncation makes 9.7 read 09, and negative times read 00.
    const int whole = std::max(0, static_cast<int>(seconds));
    return (whole < 10 ? "0" : "") + std::to_string(whole);
}

std::string PlacesText(int left) {
    return left > 0 ? std::to_string(left) : std::string();
}

}  // namespace game::teamup
