#pragma once
// Tweens: timed changes of a property from its current value to an end value, and sequences of
// them. Tweens are pooled by the TweenManager and reached through handles: a handle names one
// tween of the pool with a generation, so a handle whose tween was killed (or whose slot now
// holds another tween) reads as dead and every call on it does nothing.
//
//   DOMove(transform, {0, 2, 0}, 1.0f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween spin = DORotate(blade, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360)
//                    .SetEase(Ease::Linear).SetLoops(-1);
//
// Setters return the handle itself, so a chain can be kept: `Tween t = DOScale(...).SetDelay(1)`.
// Settings that shape the start (SetRelative, SetDelay, From) must be given before the tween
// first ticks, which is in the AfterUpdate phase of the frame it was made in.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/anim/ease.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // odd loops run backwards
    Incremental,  // each loop starts where the previous one ended
};

enum class RotateMode {
    Fast,           // shortest path to the end rotation
    FastBeyond360,  // Euler angles interpolated as given: 360 is a full turn
    WorldAxisAdd,   // adds the Euler angles about the world axes (endless spins)
    LocalAxisAdd,   // adds the Euler angles about the object's own axes
};

using TweenCallback = std::function<void()>;
using TweenId = std::int64_t;

class TweenManager;
struct TweenRecord;

// What a handle names: a manager (by serial, so a handle outliving its engine is harmless), a
// pool slot and the slot's generation at creation.
struct TweenHandle {
    std::uint32_t manager = 0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

// Settings, callbacks and controls shared by tweens and sequences; Self is the handle type so
// that chains keep it.
template <typename Self>
class BasicTween {
  public:
    // --- settings
    Self& SetEase(Ease ease);
    // Overshoot for Back; amplitude and period for Elastic.
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // A custom curve over 0..1; the shared form lets many tweens use one curve without copies.
    Self& SetEase(const AnimationCurve& curve);
    Self& SetEase(std::shared_ptr<const AnimationCurve> curve);
    Self& SetDelay(float seconds);
    // count -1 loops forever; the one-argument form uses the manager's default loop type.
    Self& SetLoops(int count);
    Self& SetLoops(int count, LoopType type);
    // true: real time (goes on at time scale 0); false: game time (the default).
    Self& SetUpdate(bool ignoreTimeScale);
    // true (the default): the tween is killed when it completes; false: it stays and can be
    // replayed, and must be killed by its owner.
    Self& SetAutoKill(bool autoKill);
    // The end value becomes an offset from the start; relative tweens add their change to the
    // property each frame, so several relative tweens on one property add up.
    Self& SetRelative(bool relative = true);
    Self& SetId(TweenId id);
    Self& SetId(std::string_view id);
    // The key KillTweensOf / TweensOf look for (transform tweens use their transform).
    Self& SetTarget(const void* target);
    // Ties the tween to an object's life: it is killed (never written) once the object is freed.
    Self& SetLink(ObjectId owner);

    // --- callbacks (std::function: lambdas capturing up to two pointers fit its inline buffer)
    Self& OnStart(TweenCallback callback);
    Self& OnUpdate(TweenCallback callback);
    Self& OnStepComplete(TweenCallback callback);
    Self& OnComplete(TweenCallback callback);
    // Played backwards to the start, or rewound from somewhere else.
    Self& OnRewind(TweenCallback callback);
    Self& OnKill(TweenCallback callback);

    // --- control
    void Play();
    void Pause();
    void TogglePause();
    void Restart(bool includeDelay = true);
    void Rewind();
    void Complete();
    void Kill(bool complete = false);
    void PlayForward();
    void PlayBackwards();
    // Jumps to `seconds` of play (loops included, delay excluded).
    void Goto(float seconds, bool andPlay = false);

    // --- state
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinity when looping forever); delay excluded.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    explicit operator bool() const { return IsActive(); }

    TweenHandle handle() const { return handle_; }
    friend bool operator==(const BasicTween& a, const BasicTween& b) {
        return a.handle_.manager == b.handle_.manager && a.handle_.index == b.handle_.index &&
               a.handle_.generation == b.handle_.generation;
    }

  protected:
    BasicTween() = default;
    explicit BasicTween(TweenHandle handle) : handle_(handle) {}
    TweenRecord* Record() const;
    Self& self() { return static_cast<Self&>(*this); }

    TweenHandle handle_{};
};

class Tween : public BasicTween<Tween> {
  public:
    Tween() = default;  // a dead handle
    explicit Tween(TweenHandle handle) : BasicTween(handle) {}

    // Value tweens from getter() (read when the tween starts) to `end`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                    float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                    float duration);
    static Tween To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 end,
                    float duration);

    // Starts from `start` instead of the property's value when the tween starts. Components the
    // property does not have are ignored.
    Tween& From(Vec4 start);
    Tween& From(Vec3 start) { return From(Vec4(start, 0.0f)); }
    Tween& From(Vec2 start) { return From(Vec4(start, 0.0f, 0.0f)); }
    Tween& From(float start) { return From(Vec4(start, 0.0f, 0.0f, 0.0f)); }

    // Path tweens only: the object faces along the path, looking `lookAhead` (a fraction of the
    // path) ahead of where it is.
    Tween& SetLookAt(float lookAhead);
};

class Sequence : public BasicTween<Sequence> {
  public:
    Sequence() = default;  // a dead handle
    explicit Sequence(TweenHandle handle) : BasicTween(handle) {}

    // A new, empty sequence (Linear ease by default) that starts playing on the next tick.
    static Sequence Create();

    // Adding a tween hands it to the sequence: it stops ticking on its own, plays at its place
    // on the sequence's timeline and dies with it. Endless loops inside a sequence run once.
    Sequence& Append(Tween tween);
    Sequence& Append(const Sequence& sequence) { return Append(Tween(sequence.handle())); }
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    // Starts at the same time as the most recently appended or joined item.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);
    // Shifts everything already in the sequence later by the tween's length.
    Sequence& Prepend(Tween tween);
    Sequence& PrependInterval(float seconds);

    operator Tween() const { return Tween(handle_); }
};

extern template class BasicTween<Tween>;
extern template class BasicTween<Sequence>;

}  // namespace engine
