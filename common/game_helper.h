#pragma once
// Stateless helpers the mini-games and the interface toolkit share: shuffles, geometry, time
// formatting, clamping and list insertion. Each exists once here, whatever name the callers
// knew it by.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// One shared generator for the helpers, seeded from the engine-wide one at first use.
engine::Rng& HelperRng();

// In-place Fisher-Yates: for k from the last index down to 1, swap k with j drawn from 0..k.
template <typename T>
void Shuffle(std::span<T> items, engine::Rng& rng = HelperRng()) {
    for (std::size_t k = items.size(); k-- > 1;) {
        const auto j = static_cast<std::size_t>(rng.Range(0, static_cast<int>(k) + 1));
        std::swap(items[k], items[j]);
    }
}
template <typename T>
void Shuffle(std::vector<T>& items, engine::Rng& rng = HelperRng()) {
    Shuffle(std::span<T>(items), rng);
}
// Shuffle with a generator of its own, seeded when a seed is given.
template <typename T>
void ShuffleSeeded(std::vector<T>& items, std::optional<std::uint64_t> seed) {
    engine::Rng rng(seed ? *seed : HelperRng().NextU32());
    Shuffle(std::span<T>(items), rng);
}

// A uniform integer in [min, max) from the helpers' generator.
int RandomRange(int min, int max);

// Runs the action with the value when it is set.
inline void TryInvoke(const std::function<void()>& action) {
    if (action) action();
}
template <typename T>
void TryInvoke(const std::function<void(T)>& action, T value) {
    if (action) action(value);
}

// --- geometry
engine::Vec2 Rotate(engine::Vec2 v, float degrees);  // counter-clockwise
engine::Vec2 RotateRadians(engine::Vec2 v, float radians);
// The vector scaled to `max` when it is longer; shorter vectors are kept.
engine::Vec3 Truncate(engine::Vec3 v, float max);
// atan2(dy, dx) in degrees minus 90.
float GetAngle(engine::Vec2 from, engine::Vec2 to);
float GetAngleZero(engine::Vec2 from, engine::Vec2 to);
float GetAngle(engine::Vec2 v);
engine::Vec3 BezierLinear(float t, engine::Vec3 p1, engine::Vec3 p2);
// De Casteljau over all the control points.
engine::Vec3 BezierPoint(std::span<const engine::Vec3> points, float t);
// Slope and intercept of the line through two points (x, y).
engine::Vec2 LineEquation(engine::Vec2 p1, engine::Vec2 p2);
// Foot of the perpendicular from p onto the line through p1 and p2.
engine::Vec2 PointProjection(engine::Vec2 p, engine::Vec2 p1, engine::Vec2 p2);
float Pow(float f, int n);  // 1 for n <= 0
engine::Vec4 SetColorAlpha(engine::Vec4 color, float alpha);
// A uniform point inside a box given in the transform's local space (centre and size).
engine::Vec3 RandomPointInsideBox(const engine::Transform& box, engine::Vec3 center,
                                  engine::Vec3 size);

// --- flips and moves of objects
void FlipX(engine::Transform& t);
void FlipX(engine::Transform& t, float direction);
void MoveXY(engine::Transform& t, float dx, float dy);

// --- time
// "MM:SS" (minutes padded below 10), e.g. 65 -> "01:05", 600 -> "10:00".
std::string FormatTimeMMSS(int seconds);
// "HH:MM:SS".
std::string FormatTimeHHMMSS(int seconds);
// Whole seconds since 1970-01-01 UTC.
std::int64_t CurrentTimeInSecond();

// --- numbers and lists
template <typename T>
T Claim(T value, T min, T max) {
    return value < min ? min : (value > max ? max : value);
}
// Appends and moves the new element to `position`, shifting later ones back.
template <typename T>
void Add(std::vector<T>& list, T item, std::size_t position) {
    if (position > list.size()) position = list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
}

}  // namespace game
