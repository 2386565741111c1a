#pragma once
// The pooled state of one tween or sequence. Internal to the tween library: game code holds
// Tween / Sequence handles, never records.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "platform/anim/ease.h"
#include "platform/anim/tween.h"
#include "platform/anim/tween_path.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class Transform;

// What a tween writes to.
enum class TweenProperty : std::uint8_t {
    Value,  // through a getter/setter pair
    Position,
    LocalPosition,
    PositionAxis,       // one world axis (axis = 0, 1, 2)
    LocalPositionAxis,  // one local axis
    Rotation,
    LocalRotation,
    Scale,  // local scale
    Path,
    LocalPath,
    Jump,
    Punch,  // an oscillation about the start of `channel` that dies away
    Shake,  // random offsets about the start of `channel` that die away
    Sequence,
};

template <typename T>
struct ValueAccess {
    std::function<T()> get;
    std::function<void(T)> set;
};
using AnyValueAccess = std::variant<std::monostate, ValueAccess<float>, ValueAccess<Vec2>,
                                    ValueAccess<Vec3>, ValueAccess<Vec4>>;

inline constexpr std::uint32_t kNoTween = std::numeric_limits<std::uint32_t>::max();

// One item of a sequence's timeline: a tween (index + generation) or a callback.
struct SequenceItem {
    float at = 0.0f;
    float length = 0.0f;
    std::uint32_t index = kNoTween;
    std::uint32_t generation = 0;
    TweenCallback callback;
};

struct TweenRecord {
    // --- identity in the pool
    std::uint32_t generation = 1;
    std::uint32_t index = 0;
    std::uint32_t parent = kNoTween;  // the sequence holding this tween
    bool live = false;
    bool killed = false;

    // --- what is tweened
    TweenProperty property = TweenProperty::Value;
    int dims = 1;  // components of the value used (1..4)
    int axis = 0;
    Transform* transform = nullptr;
    AnyValueAccess access;
    ObjectId link{};
    const void* target = nullptr;
    TweenId id = 0;
    bool hasId = false;

    // --- values
    Vec4 endValue{0.0f};
    Vec4 fromValue{0.0f};
    bool hasFrom = false;
    Vec4 startValue{0.0f};
    Vec4 change{0.0f};
    Quat startRotation{1, 0, 0, 0};
    Quat endRotation{1, 0, 0, 0};
    RotateMode rotateMode = RotateMode::Fast;
    float lastProgress = 0.0f;  // relative tweens add the change since this progress
    TweenPath path;
    float jumpPower = 0.0f;
    int jumpCount = 1;
    TweenProperty channel = TweenProperty::LocalPosition;  // what Punch and Shake move
    int vibrato = 10;
    float elasticity = 1.0f;
    std::uint32_t seed = 0;

    // --- timing
    float duration = 0.0f;
    float delay = 0.0f;
    float delayLeft = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int loop = 0;           // loops completed so far
    float position = 0.0f;  // time into the current loop
    Ease ease = Ease::OutQuad;
    EaseShape shape;
    std::shared_ptr<const AnimationCurve> curve;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool relative = false;
    bool playing = true;
    bool backwards = false;
    bool started = false;
    bool complete = false;

    // --- sequences
    std::vector<SequenceItem> items;
    float lastItemAt = 0.0f;     // where Join places its tween
    float timelineTime = -1.0f;  // last time the items were driven to (-1: before the start)
    int timelineLoop = 0;

    // --- callbacks
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onStepComplete;
    TweenCallback onComplete;
    TweenCallback onRewind;
    TweenCallback onKill;

    // Additive tweens add their change since the last write instead of writing an absolute
    // value. A From() start makes a tween absolute again.
    bool additive() const {
        if (hasFrom) return false;
        const bool rotation =
            property == TweenProperty::Rotation || property == TweenProperty::LocalRotation;
        const bool absoluteOnly =
            property == TweenProperty::Path || property == TweenProperty::LocalPath ||
            property == TweenProperty::Jump || property == TweenProperty::Punch ||
            property == TweenProperty::Shake;
        return (relative && !absoluteOnly) ||
               (rotation &&
                (rotateMode == RotateMode::WorldAxisAdd || rotateMode == RotateMode::LocalAxisAdd));
    }
    float FullDuration() const {
        return loops < 0 ? std::numeric_limits<float>::infinity()
                         : duration * static_cast<float>(loops);
    }
};

}  // namespace engine
