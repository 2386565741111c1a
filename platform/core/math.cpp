/*
 * Implements the rotation, angle and smoothing helpers on top of glm. Angles come in and go out in
 * degrees and are turned into radians only around the trigonometric calls. Wrap360 is the base of
 * the angle functions: Euler read-back and DeltaAngle both rest on it. Degenerate input such as
 * zero-length vectors is caught before the divisions in most helpers, and cosines are clamped
 * because rounding can push them past 1.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

// fmod keeps the sign of its input, so -30 stays -30 and becomes 330 after the addition.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped = 0.0f;  // fmod of a tiny negative can round up to 360
    return wrapped;
}

// The axis may have any length except zero, which cannot be normalised.
Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

// The rightmost factor acts first, which gives the order z, x, y. EulerFromQuat relies on this
// same order.
Quat QuatFromEuler(Vec3 degrees) {
    return AngleAxis(degrees.y, Vector3::up) * AngleAxis(degrees.x, Vector3::right) *
           AngleAxis(degrees.z, Vector3::forward);
}

// asin limits x to the range -90 to 90 before wrapping, so angles may come back as a different
// triple for the same rotation: (120, 0, 0) reads back as (60, 180, 180).
Vec3 EulerFromQuat(Quat rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float r12 = m[2][1];
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Near 90 degrees of pitch, cos x goes to zero and both atan2 calls would be fed little but
    // rounding noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return kIdentityRotation;
    const Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular axis.
        x = glm::cross(std::abs(z.x) < 0.9f ? Vector3::right : Vector3::forward, z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(Vec3 from, Vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    const float cosine = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float unsignedAngle = Angle(from, to);
    // Turning from forward to right about up gives +90, and the reverse gives -90. A zero dot
    // product counts as positive.
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 delta = target - current;
    const float dist = glm::length(delta);
    // Returning the target itself lets callers test for arrival with ==. The tiny distance check
    // also prevents a division by zero.
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + delta / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The dot is the
    // cosine of half the angle, hence the factor 2 below.
    const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    const float angle = dot > 1.0f - 1e-7f ? 0.0f : std::acos(dot) * 2.0f * kRadToDeg;
    if (angle <= maxDegrees || angle < 1e-5f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float value) {
    // A reversed range works too: a = 10, b = 0, value = 2.5 gives 0.75.
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

// The result lies in (-180, 180], the short way round: 350 to 10 gives 20, and 10 to 350 gives
// 340, then -20.
float DeltaAngle(float current, float target) {
    float delta = Wrap360(target - current);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// The caller keeps `velocity` between calls, one variable per smoothed value. From 0 to 10 with
// velocity 0, smoothTime 1 and deltaTime 0.5: omega = 2, x = 1, decay = 0.368, change = -10 and
// temp = -10, so the result is about 2.63 and velocity about 7.37.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of exp(-x), which stays between 0 and 1 for any x >= 0.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;
    // Never overshoot the original target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0 ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

// Each axis is smoothed on its own, so maxSpeed limits each component and not the length of the
// movement.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    Vec3 result;
    for (int i = 0; i < 3; ++i) {
        result[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    }
    return result;
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

}  // namespace engine
