/*
 * Builds tweens that act on a Transform. The public functions choose a property, pack the end
 * value into a Vec4 and go, directly or through a small helper, to MakeTransformTween, which
 * creates a record in the current TweenManager and fills the common fields. Helpers then set what
 * their kind of tween needs on that same record before handing back the handle. Nothing here moves
 * the transform; the manager does that when it later ticks the record.
 */
#include "platform/anim/tween_transform.h"

#include <algorithm>

#include "platform/anim/tween_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

// Pairs the caller's handle with the record behind it, so a helper can go on filling fields
// without resolving the handle again. The pointer is used at once and not kept.
struct Made {
    Tween tween;
    TweenRecord* record;
};

Made MakeTransformTween(Transform& target, TweenProperty property, Vec4 end, int dims,
                        float duration, int axis = 0) {
    TweenManager& m = TweenManager::Current();
    const TweenHandle h = m.Create(property);
    TweenRecord& r = *m.Resolve(h);
    r.transform = &target;
    // Tied to the owning object by id rather than by pointer, so the tie can still be checked once
    // the object is gone.
    r.link = target.gameObject().Id();
    r.target = &target;
    r.endValue = end;
    r.dims = dims;
    r.axis = axis;
    // A negative duration becomes 0, and a zero-length tween jumps to its end on its first tick
    // after any delay.
    r.duration = std::max(duration, 0.0f);
    return {Tween(h), &r};
}

// The end value sits in x whichever axis is meant; `axis` (0, 1 or 2) picks the component. DOMoveY
// to 5 gives endValue (5, 0, 0, 0) with axis 1.
Tween MakeAxisMove(Transform& target, TweenProperty property, int axis, float end, float duration) {
    return MakeTransformTween(target, property, Vec4(end, 0, 0, 0), 1, duration, axis).tween;
}

Tween MakeRotate(Transform& target, TweenProperty property, Vec3 end, float duration,
                 RotateMode mode) {
    Made made = MakeTransformTween(target, property, Vec4(end, 0.0f), 3, duration);
    made.record->rotateMode = mode;
    return made.tween;
}

Tween MakePath(Transform& target, TweenProperty property, std::span<const Vec3> waypoints,
               float duration, PathType type, PathMode mode) {
    Made made = MakeTransformTween(target, property, Vec4(0.0f), 3, duration);
    // Copied, so the caller's span need not outlive this call. The end value stays zero because
    // the waypoints carry the route.
    made.record->path.waypoints.assign(waypoints.begin(), waypoints.end());
    made.record->path.type = type;
    made.record->path.mode = mode;
    return made.tween;
}

Tween MakeWave(Transform& target, TweenProperty property, TweenProperty channel, Vec3 amount,
               float duration, int vibrato, float elasticity) {
    Made made = MakeTransformTween(target, property, Vec4(amount, 0), 3, duration);
    TweenRecord& r = *made.record;
    // `property` says which wave it is, punch or shake, while `channel` names the transform value
    // that the wave moves.
    r.channel = channel;
    r.vibrato = std::max(vibrato, 1);
    r.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // Depends on nothing but the slot and its generation, with no clock or random source, so the
    // same pair gives the same seed.
    r.seed = r.index * 2654435761u + r.generation;
    r.ease = Ease::Linear;
    return made.tween;
}

}  // namespace

Tween DOMove(Transform& target, Vec3 end, float duration) {
    return MakeTransformTween(target, TweenProperty::Position, Vec4(end, 0), 3, duration).tween;
}

Tween DOLocalMove(Transform& target, Vec3 end, float duration) {
    return MakeTransformTween(target, TweenProperty::LocalPosition, Vec4(end, 0), 3, duration)
        .tween;
}

Tween DOMoveX(Transform& target, float end, float duration) {
    return MakeAxisMove(target, TweenProperty::PositionAxis, 0, end, duration);
}
Tween DOMoveY(Transform& target, float end, float duration) {
    return MakeAxisMove(target, TweenProperty::PositionAxis, 1, end, duration);
}
Tween DOMoveZ(Transform& target, float end, float duration) {
    return MakeAxisMove(target, TweenProperty::PositionAxis, 2, end, duration);
}
Tween DOLocalMoveX(Transform& target, float end, float duration) {
    return MakeAxisMove(target, TweenProperty::LocalPositionAxis, 0, end, duration);
}
Tween DOLocalMoveY(Transform& target, float end, float duration) {
    return MakeAxisMove(target, TweenProperty::LocalPositionAxis, 1, end, duration);
}
Tween DOLocalMoveZ(Transform& target, float end, float duration) {
    return MakeAxisMove(target, TweenProperty::LocalPositionAxis, 2, end, duration);
}

Tween DORotate(Transform& target, Vec3 endEuler, float duration, RotateMode mode) {
    return MakeRotate(target, TweenProperty::Rotation, endEuler, duration, mode);
}

Tween DOLocalRotate(Transform& target, Vec3 endEuler, float duration, RotateMode mode) {
    return MakeRotate(target, TweenProperty::LocalRotation, endEuler, duration, mode);
}

Tween DOScale(Transform& target, Vec3 end, float duration) {
    return MakeTransformTween(target, TweenProperty::Scale, Vec4(end, 0), 3, duration).tween;
}

Tween DOScale(Transform& target, float end, float duration) {
    return DOScale(target, Vec3(end), duration);
}

Tween DOPath(Transform& target, std::span<const Vec3> waypoints, float duration, PathType type,
             PathMode mode) {
    return MakePath(target, TweenProperty::Path, waypoints, duration, type, mode);
}

Tween DOLocalPath(Transform& target, std::span<const Vec3> waypoints, float duration, PathType type,
                  PathMode mode) {
    return MakePath(target, TweenProperty::LocalPath, waypoints, duration, type, mode);
}

Tween DOJump(Transform& target, Vec3 end, float power, int jumps, float duration) {
    Made made = MakeTransformTween(target, TweenProperty::Jump, Vec4(end, 0), 3, duration);
    made.record->jumpPower = power;
    // Zero or negative counts still give one hop.
    made.record->jumpCount = std::max(jumps, 1);
    return made.tween;
}

Tween DOPunchScale(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
    return MakeWave(target, TweenProperty::Punch, TweenProperty::Scale, punch, duration, vibrato,
                    elasticity);
}

Tween DOPunchPosition(Transform& target, Vec3 punch, float duration, int vibrato,
                      float elasticity) {
    return MakeWave(target, TweenProperty::Punch, TweenProperty::LocalPosition, punch, duration,
                    vibrato, elasticity);
}

// Shares the punch helper: strength goes in as the amount, and elasticity is fixed at 1.
Tween DOShakePosition(Transform& target, float duration, Vec3 strength, int vibrato) {
    return MakeWave(target, TweenProperty::Shake, TweenProperty::LocalPosition, strength, duration,
                    vibrato, 1.0f);
}

}  // namespace engine
