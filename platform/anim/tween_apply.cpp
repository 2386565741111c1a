// Reading the start of a tween and writing its value to the property it drives.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <type_traits>

#include "platform/anim/tween_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

// Widen and Narrow let one set of Vec4 arithmetic serve each value type: what a getter returns is
// widened, and the result is cut back just before the setter is called.
Vec4 Widen(float v) {
    return Vec4(v, 0.0f, 0.0f, 0.0f);
}
Vec4 Widen(Vec2 v) {
    return Vec4(v, 0.0f, 0.0f);
}
Vec4 Widen(Vec3 v) {
    return Vec4(v, 0.0f);
}
Vec4 Widen(Vec4 v) {
    return v;
}

// The branches are chosen at compile time; the last one is for Vec4, which passes through
// unchanged.
template <typename T>
T Narrow(Vec4 v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.x;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return Vec2(v);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return Vec3(v);
    } else {
        return v;
    }
}

// A record without accessors, or with an empty getter, reads as zero, so such a tween starts from
// 0.
Vec4 ReadValue(const AnyValueAccess& access) {
    return std::visit(
        [](const auto& a) -> Vec4 {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>) {
                return Vec4(0.0f);
            } else {
                return a.get ? Widen(a.get()) : Vec4(0.0f);
            }
        },
        access);
}

// The value type is deduced from the getter's return type inside decltype, which does not call the
// getter. An empty setter drops the value.
void WriteValue(const AnyValueAccess& access, Vec4 value) {
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (!std::is_same_v<A, std::monostate>) {
                using T = std::decay_t<decltype(a.get())>;
                if (a.set) a.set(Narrow<T>(value));
            }
        },
        access);
}

// The vector a position, axis or scale tween reads and writes.
Vec4 ReadTransform(const TweenRecord& r, TweenProperty property) {
    // Needs a transform. CaptureStart and Write both return early when a property other than Value
    // has none.
    const Transform& t = *r.transform;
    switch (property) {
        case TweenProperty::Position:
        case TweenProperty::Path:
        case TweenProperty::Jump:
            return Vec4(t.position(), 0.0f);
        case TweenProperty::LocalPosition:
        case TweenProperty::LocalPath:
            return Vec4(t.localPosition(), 0.0f);
        case TweenProperty::PositionAxis:
            // A single axis travels in x whichever axis it is; WriteTransform puts it back at
            // `r.axis`.
            return Widen(t.position()[r.axis]);
        case TweenProperty::LocalPositionAxis:
            return Widen(t.localPosition()[r.axis]);
        case TweenProperty::Scale:
            return Vec4(t.localScale(), 0.0f);
        case TweenProperty::Rotation:
            return Vec4(t.eulerAngles(), 0.0f);
        case TweenProperty::LocalRotation:
            return Vec4(t.localEulerAngles(), 0.0f);
        default:
            return Vec4(0.0f);
    }
}

void WriteTransform(const TweenRecord& r, TweenProperty property, Vec4 v) {
    Transform& t = *r.transform;
    switch (property) {
        case TweenProperty::Position:
        case TweenProperty::Path:
        case TweenProperty::Jump:
            t.SetPosition(Vec3(v));
            break;
        case TweenProperty::LocalPosition:
        case TweenProperty::LocalPath:
            t.SetLocalPosition(Vec3(v));
            break;
        case TweenProperty::PositionAxis: {
            // The position is read afresh and only one component replaced, so tweens on different
            // axes of one object do not undo each other.
            Vec3 p = t.position();
            p[r.axis] = v.x;
            t.SetPosition(p);
            break;
        }
        case TweenProperty::LocalPositionAxis: {
            Vec3 p = t.localPosition();
            p[r.axis] = v.x;
            t.SetLocalPosition(p);
            break;
        }
        case TweenProperty::Scale:
            t.SetLocalScale(Vec3(v));
            break;
        default:
            break;
    }
}

// A repeatable random point in the unit cube for shake step k (integer hash, no state).
Vec4 ShakePoint(std::uint32_t seed, std::uint32_t k) {
    // Mixes the bits so that neighbouring inputs, such as successive steps or axes, give unrelated
    // results. Unsigned overflow wraps, which makes the outcome repeatable.
    auto hash = [](std::uint32_t x) {
        x ^= x >> 16;
        x *= 0x7feb352du;
        x ^= x >> 15;
        x *= 0x846ca68bu;
        x ^= x >> 16;
        return x;
    };
    Vec4 v(0.0f);
    if (k == 0) return v;  // starts from rest
    for (int axis = 0; axis < 3; ++axis) {
        // k * 3 + axis is different for each pair of step and axis, so no two of them share a hash
        // input under one seed.
        const std::uint32_t h =
            hash(seed * 0x9e3779b9u + k * 3u + static_cast<std::uint32_t>(axis));
        // Maps the low 16 bits to -1..1: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
        v[axis] = static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
    }
    return v;
}

bool IsRotation(TweenProperty p) {
    return p == TweenProperty::Rotation || p == TweenProperty::LocalRotation;
}
bool IsPath(TweenProperty p) {
    return p == TweenProperty::Path || p == TweenProperty::LocalPath;
}

// Keeps the components the tween does not drive at zero, so `change` only has real ones.
Vec4 Mask(Vec4 v, int dims) {
    for (int i = dims; i < 4; ++i)
        v[i] = 0.0f;
    return v;
}

// Additive tweens turn the object by this frame's share of the change; the others set a rotation
// computed from the start, whatever the object's rotation is now.
void WriteRotation(TweenRecord& r, float progress) {
    Transform& t = *r.transform;
    const bool world = r.property == TweenProperty::Rotation;
    if (r.additive()) {
        // Only the progress made since the last write is applied. With a change of 360 about y,
        // going from 0.25 to 0.5 yields a step of 90 degrees.
        const Quat step = QuatFromEuler(Vec3(r.change) * (progress - r.lastProgress));
        if (r.rotateMode == RotateMode::LocalAxisAdd) {
            // About the object's own axes.
            if (world) {
                // Multiplying on the right applies the step in the object's own frame; the
                // branches below multiply on the left, which turns about the outer axes.
                t.SetRotation(t.rotation() * step);
            } else {
                t.SetLocalRotation(t.localRotation() * step);
            }
        } else if (r.rotateMode == RotateMode::WorldAxisAdd || world) {
            // WorldAxisAdd works on the world rotation even when the property is LocalRotation.
            t.SetRotation(step * t.rotation());
        } else {
            t.SetLocalRotation(step * t.localRotation());  // about the parent's axes
        }
        return;
    }
    Quat q;
    if (r.rotateMode == RotateMode::Fast) {
        // Slerp knows only the two orientations, so whole turns are lost here.
        q = glm::slerp(r.startRotation, r.endRotation, progress);
    } else {
        // Interpolating the angles themselves keeps whole turns: a change of 360 passes through
        // 180 at half progress, although it ends where it began.
        q = QuatFromEuler(Vec3(r.startValue + r.change * progress));
    }
    if (world) {
        t.SetRotation(q);
    } else {
        t.SetLocalRotation(q);
    }
}

}  // namespace

// Fixes the numbers Write works from: the masked start value and the change, plus quaternions for
// Fast rotations and a built path for path tweens. Has to run before the first Write.
void TweenManager::CaptureStart(TweenRecord& r) {
    // Additive writes subtract this, so the first one must measure from 0.
    r.lastProgress = 0.0f;
    const TweenProperty p = r.property;
    if (p == TweenProperty::Sequence) return;
    if (p != TweenProperty::Value && r.transform == nullptr) return;
    const bool wave = p == TweenProperty::Punch || p == TweenProperty::Shake;
    // Punch and Shake are not properties that can be read themselves, so the start comes from the
    // channel they disturb.
    const Vec4 current =
        p == TweenProperty::Value ? ReadValue(r.access) : ReadTransform(r, wave ? r.channel : p);
    r.startValue = Mask(r.hasFrom ? r.fromValue : current, r.dims);
    const Vec4 end = Mask(r.endValue, r.dims);
    if (IsRotation(p) && !r.additive() && r.rotateMode == RotateMode::Fast) {
        r.startRotation = r.hasFrom ? QuatFromEuler(Vec3(r.fromValue))
                                    : (p == TweenProperty::Rotation ? r.transform->rotation()
                                                                    : r.transform->localRotation());
        r.endRotation = QuatFromEuler(Vec3(r.relative ? r.startValue + end : end));
    }
    if (IsPath(p)) {
        Vec3 start = Vec3(r.startValue);
        if (r.relative) {
            for (Vec3& w : r.path.waypoints)
                w += start;
        }
        r.path.Build(start, r.path.waypoints, r.path.type);
        // Path positions come from PointAt, so the change has no part in them.
        r.change = Vec4(0.0f);
        return;
    }
    if (wave) {
        // Returning here keeps the start value from being subtracted: the change is an amplitude
        // around the start, not a distance to an end.
        r.change = end;  // the punch, or the shake's strength per axis
        return;
    }
    // With start 2 and end value 5, an absolute tween gets a change of 3 and lands on 5, while a
    // relative one gets 5 and lands on 7.
    r.change = (r.relative || r.additive()) ? end : end - r.startValue;
}

// Applies one progress value to the driven property. Absolute kinds compute from the captured
// start, so repeating a call gives the same result; additive kinds depend on `lastProgress` and on
// the property's current value.
void TweenManager::Write(TweenRecord& r, float progress) {
    // A tween never writes through a freed target.
    if (r.link && !ObjectRegistry::IsAlive(r.link)) return;
    const TweenProperty p = r.property;
    if (p != TweenProperty::Value && r.transform == nullptr) return;
    switch (p) {
        case TweenProperty::Sequence:
            return;
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation:
            WriteRotation(r, progress);
            break;
        case TweenProperty::Path:
        case TweenProperty::LocalPath: {
            Transform& t = *r.transform;
            const float fraction = progress;  // overshooting eases are held at the ends
            const Vec3 at = r.path.PointAt(fraction);
            if (p == TweenProperty::Path) {
                t.SetPosition(at);
            } else {
                t.SetLocalPosition(at);
            }
            // A negative `lookAhead` means the path moves the object without turning it.
            if (r.path.lookAhead >= 0.0f) {
                const Vec3 direction = r.path.DirectionAt(fraction, r.path.lookAhead);
                // The squared length is compared, so a direction shorter than about 1e-6 leaves
                // the rotation as it is, since it gives no heading to look along.
                if (glm::dot(direction, direction) > 1e-12f) {
                    const Quat facing = LookRotation(direction, Vector3::up);
                    if (p == TweenProperty::Path) {
                        t.SetRotation(facing);
                    } else {
                        t.SetLocalRotation(facing);
                    }
                }
            }
            break;
        }
        case TweenProperty::Jump: {
            // Whole units of progress are split off so that the arc repeats in each of them, while
            // the straight part below keeps using the full progress.
            const float whole = std::floor(progress);
            const float fraction = std::clamp(progress - whole, 0.0f, 1.0f);
            Vec4 v = r.startValue + r.change * progress;
            // The absolute sine gives one hump per jump. With a jump count of 2 and progress 0.25,
            // sin(pi / 2) = 1 puts the object at the top of the first hump, `jumpPower` above the
            // line.
            v.y += r.jumpPower *
                   std::abs(std::sin(std::numbers::pi_v<float> * r.jumpCount * fraction));
            WriteTransform(r, r.property, v);
            break;
        }
        case TweenProperty::Punch: {
            // A sine of `vibrato` half waves under a falling envelope; elasticity scales the
            // swings back past the start.
            const float t = std::clamp(progress, 0.0f, 1.0f);
            float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(r.vibrato) * t);
            if (wave < 0.0f) wave *= r.elasticity;
            // With vibrato 4 and t = 0.125 the sine is 1 and the envelope 0.875, so the offset is
            // 0.875 of the change. At t = 1 the envelope is 0 and the property is back at its
            // start.
            WriteTransform(r, r.channel, r.startValue + r.change * (wave * (1.0f - t)));
            break;
        }
        case TweenProperty::Shake: {
            const float t = std::clamp(progress, 0.0f, 1.0f);
            const float along = t * static_cast<float>(r.vibrato);
            // Splits the shake into `vibrato` steps, with k the current step and u the way through
            // it. Vibrato 10 at t = 0.25 gives along = 2.5, so k = 2 and u = 0.5.
            const auto k = static_cast<std::uint32_t>(along);
            const float u = along - static_cast<float>(k);
            // Blending between neighbouring random points keeps the motion continuous: one step
            // ends on point k + 1, where the next begins.
            const Vec4 offset = ShakePoint(r.seed, k) * (1.0f - u) + ShakePoint(r.seed, k + 1) * u;
            // The change scales each axis by its own strength, and the falling envelope brings the
            // property back to its start at t = 1.
            WriteTransform(r, r.channel, r.startValue + r.change * offset * (1.0f - t));
            break;
        }
        case TweenProperty::Value:
            if (r.additive()) {
                // Adds a share of the change to the live value, so other writers of the same
                // property are kept. With a change of 10, going from 0.2 to 0.5 adds 3. The getter
                // has to return what the setter stored for this to add up.
                WriteValue(r.access, ReadValue(r.access) + r.change * (progress - r.lastProgress));
            } else {
                WriteValue(r.access, r.startValue + r.change * progress);
            }
            break;
        default:
            if (r.additive()) {
                // Same additive step as for Value, applied to the transform's current position or
                // scale.
                WriteTransform(r, p, ReadTransform(r, p) + r.change * (progress - r.lastProgress));
            } else {
                WriteTransform(r, p, r.startValue + r.change * progress);
            }
            break;
    }
    // Stored after the write, because the additive branches above need the previous value. The
    // early returns skip it, so progress that was not written is not counted as applied.
    r.lastProgress = progress;
}

}  // namespace engine
