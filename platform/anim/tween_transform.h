#pragma once
// Tweens of a Transform: move, rotate, scale, follow a path, jump. Each is tied to the
// transform's GameObject: once the object is freed its tweens are killed without writing.
// KillTweensOf(transform) or KillTweensOf(gameObject) stops them.

#include <span>

#include "platform/anim/tween.h"
#include "platform/anim/tween_path.h"

namespace engine {

class Transform;

Tween DOMove(Transform& target, Vec3 end, float duration);
Tween DOLocalMove(Transform& target, Vec3 end, float duration);
// One axis; the others are left to whatever else moves the object.
Tween DOMoveX(Transform& target, float end, float duration);
Tween DOMoveY(Transform& target, float end, float duration);
Tween DOMoveZ(Transform& target, float end, float duration);
Tween DOLocalMoveX(Transform& target, float end, float duration);
Tween DOLocalMoveY(Transform& target, float end, float duration);
Tween DOLocalMoveZ(Transform& target, float end, float duration);

// To world (DORotate) or local (DOLocalRotate) Euler angles in degrees.
Tween DORotate(Transform& target, Vec3 endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& target, Vec3 endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);

// Local scale.
Tween DOScale(Transform& target, Vec3 end, float duration);
Tween DOScale(Transform& target, float end, float duration);

// Through `waypoints` starting from where the object is when the tween starts, at constant
// speed. With SetRelative the waypoints are offsets from that start.
Tween DOPath(Transform& target, std::span<const Vec3> waypoints, float duration,
             PathType type = PathType::Linear, PathMode mode = PathMode::Full3D);
Tween DOLocalPath(Transform& target, std::span<const Vec3> waypoints, float duration,
                  PathType type = PathType::Linear, PathMode mode = PathMode::Full3D);

// To `end` in world space, hopping `jumps` times up to `power` above the straight line.
Tween DOJump(Transform& target, Vec3 end, float power, int jumps, float duration);

// Local scale or position swung by `punch` and back, `vibrato` half swings that die away;
// elasticity 0..1 scales the swings back past the start. Linear by default; ends where it began.
Tween DOPunchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchPosition(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
// Local position shaken by up to `strength` per axis, changing direction `vibrato` times over
// the run and settling back where it began. Repeatable: the same tween slot shakes the same way.
Tween DOShakePosition(Transform& target, float duration, Vec3 strength, int vibrato = 10);

}  // namespace engine
