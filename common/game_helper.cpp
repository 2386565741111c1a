/*
 * Implements the shared helpers for random numbers, plane geometry, curves, object flips and time
 * text. The random helpers here draw from the one generator behind HelperRng, so each call shifts
 * what the next one gets. The rest keep no state: they compute from their arguments or change the
 * transform they are given.
 */
#include "common/game_helper.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/transform.h"

namespace game {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

engine::Rng& HelperRng() {
    static engine::Rng rng(engine::Random::Global().NextU32());
    return rng;
}

int RandomRange(int min, int max) {
    return HelperRng().Range(min, max);
}

engine::Vec2 RotateRadians(engine::Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
    return RotateRadians(v, degrees * kDegToRad);
}

engine::Vec3 Truncate(engine::Vec3 v, float max) {
    // Only vectors longer than `max` are cut; the old rule scaled every vector up to `max`.
    return engine::ClampMagnitude(v, max);
}

float GetAngle(engine::Vec2 from, engine::Vec2 to) {
    // Straight up counts as 0: from (0,0) to (0,1) atan2 gives 90, less 90 is 0. Right gives -90
    // and left 90, so results run from -270 to 90, not -180 to 180.
    return std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg - 90.0f;
}
float GetAngleZero(engine::Vec2 from, engine::Vec2 to) {
    return GetAngle(from, to) + 90.0f;
}
float GetAngle(engine::Vec2 v) {
    return std::atan2(v.y, v.x) * kRadToDeg;
}

engine::Vec3 BezierLinear(float t, engine::Vec3 p1, engine::Vec3 p2) {
    return p1 + (p2 - p1) * t;
}

engine::Vec3 BezierPoint(std::span<const engine::Vec3> points, float t) {
    if (points.empty()) return engine::Vec3(0);
    std::vector<engine::Vec3> work(points.begin(), points.end());
    for (std::size_t n = work.size(); n > 1; --n) {
        // Each pass blends neighbours and leaves one point fewer. Working in place is possible
        // because work[i + 1] still holds the previous pass's value when read. With 0, 10, 20 on
        // one axis and t = 0.5, the passes give 5, 15 and then 10.
        for (std::size_t i = 0; i + 1 < n; ++i)
            work[i] = BezierLinear(t, work[i], work[i + 1]);
    }
    return work[0];
}

engine::Vec2 LineEquation(engine::Vec2 p1, engine::Vec2 p2) {
    const float dx = p2.x - p1.x;
    // Points with equal x give slope 0 and intercept p1.y, avoiding a division by zero.
    const float slope = dx == 0.0f ? 0.0f : (p2.y - p1.y) / dx;
    return {slope, p1.y - slope * p1.x};
}

engine::Vec2 PointProjection(engine::Vec2 p, engine::Vec2 p1, engine::Vec2 p2) {
    const engine::Vec2 d = p2 - p1;
    const float len2 = glm::dot(d, d);
    if (len2 == 0.0f) return p1;
    // The factor is not clamped, so the foot may lie beyond p1 or p2. For p (3,4) on the line
    // (0,0) to (10,0) it is 30 / 100, giving (3,0).
    return p1 + d * (glm::dot(p - p1, d) / len2);
}

float Pow(float f, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i)
        result *= f;
    return result;
}

engine::Vec4 SetColorAlpha(engine::Vec4 color, float alpha) {
    color.a = alpha;
    return color;
}

engine::Vec3 RandomPointInsideBox(const engine::Transform& box, engine::Vec3 center,
                                  engine::Vec3 size) {
    engine::Rng& rng = HelperRng();
    const engine::Vec3 local =
        center + engine::Vec3(rng.Range(-0.5f, 0.5f) * size.x, rng.Range(-0.5f, 0.5f) * size.y,
                              rng.Range(-0.5f, 0.5f) * size.z);
    return box.TransformPoint(local);
}

void FlipX(engine::Transform& t) {
    engine::Vec3 s = t.localScale();
    s.x = -s.x;
    t.SetLocalScale(s);
}

void FlipX(engine::Transform& t, float direction) {
    engine::Vec3 s = t.localScale();
    // Taking the absolute value first makes repeated calls with one direction harmless; a
    // direction of 0 faces the positive way.
    s.x = direction < 0 ? -std::abs(s.x) : std::abs(s.x);
    t.SetLocalScale(s);
}

void MoveXY(engine::Transform& t, float dx, float dy) {
    const engine::Vec3 p = t.position();
    // World z is reset to 0, whatever it was.
    t.SetPosition({p.x + dx, p.y + dy, 0.0f});
}

std::string FormatTimeMMSS(int seconds) {
    seconds = std::max(0, seconds);
    char text[16];
    // Minutes are not wrapped into hours: 3661 gives "61:01".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string FormatTimeHHMMSS(int seconds) {
    seconds = std::max(0, seconds);
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    return text;
}

std::int64_t CurrentTimeInSecond() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace game
