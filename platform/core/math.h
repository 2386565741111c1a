#pragma once
// Vector maths in the engine's convention: y up, z forward, x right; angles in degrees at the
// game's interfaces. Euler angles are applied z, then x, then y, and read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Vector3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace Vector3

inline const Quat kIdentityRotation{1, 0, 0, 0};

// Rotation from Euler angles in degrees (z first, then x, then y).
Quat QuatFromEuler(Vec3 degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 EulerFromQuat(Quat rotation);
// Wraps an angle in degrees into [0, 360).
float Wrap360(float degrees);
// Rotation whose forward (+z) points along `forward` and whose up leans toward `up`.
Quat LookRotation(Vec3 forward, Vec3 up = Vector3::up);
// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, Vec3 axis);
// Unsigned angle in degrees between two vectors.
float Angle(Vec3 from, Vec3 to);
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
// Moves `current` toward `target` by at most `maxDelta`.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Rotates `from` toward `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float InverseLerp(float a, float b, float value);
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);
// Critically damped spring toward `target` (the classic game smoothing).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
float Clamp01(float v);

}  // namespace engine
