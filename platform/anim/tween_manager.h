#pragma once
// The TweenManager: owns the pool of tweens and sequences and ticks every live one once a frame
// in FramePhase::AfterUpdate, in creation order, with the scaled or the unscaled delta as each
// tween asks. Killed tweens return to the pool at the next tick, so a steady game that keeps
// making and finishing tweens stops allocating once the pool has grown to its peak.
//
// Two tweens on one property: absolute tweens write start + change * ease every tick, so the one
// made later (updated later) wins; relative tweens add their change, so they add up. The idiom
// before starting a new absolute move is KillTweensOf(target).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/anim/tween_record.h"
#include "platform/core/engine.h"

namespace engine {

class GameObject;

class TweenManager final : public Subsystem {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Makes the engine's manager (or returns the one it has).
    static TweenManager& Install(Engine& engine);
    // The current engine's manager, installed on first use.
    static TweenManager& Current();

    // --- defaults for tweens made from now on
    Ease defaultEase = Ease::OutQuad;
    LoopType defaultLoopType = LoopType::Restart;
    bool defaultAutoKill = true;
    bool defaultIgnoreTimeScale = false;

    // Grows the pool ahead of time so the first busy frames do not allocate.
    void Reserve(std::size_t tweens);

    // --- global operations; each returns how many tweens it touched
    int KillTweensOf(const void* target, bool complete = false);
    int KillById(TweenId id, bool complete = false);
    int KillAll(bool complete = false);
    int PauseAll();
    int PlayAll();
    int CompleteAll();
    int TweensOf(const void* target) const;
    int PlayingCount() const;
    int ActiveCount() const;  // live tweens and sequences, sequence members included

    // Advances every tween; called by the frame hook, callable directly by tools and tests.
    void Tick(float scaledDelta, float unscaledDelta);

    // --- used by handles and the tween makers
    TweenHandle Create(TweenProperty property);
    TweenRecord* Resolve(TweenHandle handle);
    static TweenManager* FromSerial(std::uint32_t serial);
    static TweenRecord* ResolveAnywhere(TweenHandle handle);

    // Control of one record (what the handle calls forward to).
    void Startup(TweenRecord& r);
    void Play(TweenRecord& r);
    void Rewind(TweenRecord& r);
    void Restart(TweenRecord& r, bool includeDelay);
    void Complete(TweenRecord& r);
    void Kill(TweenRecord& r, bool complete);
    void PlayForward(TweenRecord& r);
    void PlayBackwards(TweenRecord& r);
    void Goto(TweenRecord& r, float seconds, bool andPlay);

    // Sequence building.
    void AddToSequence(TweenRecord& sequence, float at, TweenHandle child, bool front = false);
    void AddCallbackToSequence(TweenRecord& sequence, float at, TweenCallback callback);
    void ShiftSequence(TweenRecord& sequence, float seconds);

  private:
    // Playback (tween_timeline.cpp).
    void TickRecord(TweenRecord& r, float delta);
    void Advance(TweenRecord& r, float signedDelta);
    void MoveTo(TweenRecord& r, int loop, float position);
    void Evaluate(TweenRecord& r, int loop, float position);
    void DriveTimeline(TweenRecord& sequence, float from, float to, bool callbacks);
    void DriveChild(TweenRecord& child, float localTime);
    void Finish(TweenRecord& r);
    float EasedFraction(const TweenRecord& r, float t) const;
    // Property writes (tween_apply.cpp).
    void CaptureStart(TweenRecord& r);
    void Write(TweenRecord& r, float progress);

    TweenRecord* RecordAt(std::uint32_t index, std::uint32_t generation);
    void Sweep();
    void Release(std::uint32_t index);

    Engine* engine_;
    HookId hook_ = 0;
    std::uint32_t serial_;
    std::vector<std::unique_ptr<TweenRecord>> records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;     // top-level tweens in creation order
    std::vector<std::uint32_t> graveyard_;  // killed, returned to the pool at the next sweep
    int liveCount_ = 0;
    bool ticking_ = false;
};

// --- global operations on the current engine's tweens

int KillTweensOf(const void* target, bool complete = false);
template <typename T>
requires(!std::is_pointer_v<T>) int KillTweensOf(const T& target, bool complete = false) {
    return KillTweensOf(static_cast<const void*>(&target), complete);
}
// An object's tweens: those on it and those on its transform.
int KillTweensOf(const GameObject& object, bool complete = false);
int TweensOf(const void* target);
template <typename T>
requires(!std::is_pointer_v<T>) int TweensOf(const T& target) {
    return TweensOf(static_cast<const void*>(&target));
}
int TweensOf(const GameObject& object);
int KillAllTweens(bool complete = false);
int PauseAllTweens();
int PlayAllTweens();
int CompleteAllTweens();

}  // namespace engine
