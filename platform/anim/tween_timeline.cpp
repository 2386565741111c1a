// Playback of tweens and sequences: delays, loops, direction, easing, and the timeline of a
// sequence driving its items.

#include <algorithm>
#include <cmath>

#include "platform/anim/tween_manager.h"

namespace engine {
namespace {
constexpr float kSnap = 1e-5f;
}  // namespace

float TweenManager::EasedFraction(const TweenRecord& r, float t) const {
    if (r.ease == Ease::Custom && r.curve) return r.curve->Evaluate(t);
    return EvaluateEase(r.ease, t, r.shape);
}

void TweenManager::TickRecord(TweenRecord& r, float delta) {
    if (!r.playing) return;
    if (!r.backwards && r.delayLeft > 0.0f) {
        r.delayLeft -= delta;
        if (r.delayLeft > 0.0f) return;
        delta = -r.delayLeft;  // the part of this frame left after the delay
        r.delayLeft = 0.0f;
    }
    if (!r.started) {
        Startup(r);
        if (r.killed) return;
    }
    Advance(r, r.backwards ? -delta : delta);
}

void TweenManager::Advance(TweenRecord& r, float signedDelta) {
    const int lastLoop = std::max(r.loops, 1) - 1;
    if (r.duration <= 0.0f) {
        // Zero-length tweens jump to their end (or start) at once.
        if (signedDelta >= 0.0f) {
            MoveTo(r, lastLoop, 0.0f);
            if (!r.killed) Finish(r);
        } else {
            MoveTo(r, 0, 0.0f);
            r.playing = false;
        }
        return;
    }
    int loop = r.loop;
    float position = r.position + signedDelta;
    bool reachedEnd = false;
    bool reachedStart = false;
    if (signedDelta >= 0.0f) {
        // Frame deltas summed in float fall a hair short of the duration: within kSnap counts
        // as there, so a 1 s tween ends on the 90th frame at 90 frames a second.
        const float snap = kSnap * r.duration;
        if (position + snap >= r.duration) {
            const float wraps = std::floor((position + snap) / r.duration);
            loop += static_cast<int>(wraps);
            position = std::max(0.0f, position - wraps * r.duration);
            if (r.loops >= 0 && loop > lastLoop) {
                loop = lastLoop;
                position = r.duration;
                reachedEnd = true;
            }
        }
    } else {
        r.complete = false;
        if (position < 0.0f) {
            const float wraps = std::ceil(-position / r.duration);
            loop -= static_cast<int>(wraps);
            position = std::min(r.duration, position + wraps * r.duration);
            if (loop < 0) {
                loop = 0;
                position = 0.0f;
            }
        }
        if (loop == 0 && position <= kSnap * r.duration) {
            position = 0.0f;
            reachedStart = true;
        }
    }
    MoveTo(r, loop, position);
    if (r.killed) return;
    if (reachedEnd) {
        Finish(r);
    } else if (reachedStart) {
        r.playing = false;  // played backwards to the start: wait there
        if (r.onRewind) r.onRewind();
    }
}

void TweenManager::MoveTo(TweenRecord& r, int loop, float position) {
    while (r.loop < loop) {
        Evaluate(r, r.loop, r.duration);
        if (r.killed) return;
        if (r.onStepComplete) r.onStepComplete();
        if (r.killed) return;
        ++r.loop;
        r.position = 0.0f;
    }
    while (r.loop > loop) {
        Evaluate(r, r.loop, 0.0f);
        if (r.killed) return;
        if (r.onStepComplete) r.onStepComplete();
        if (r.killed) return;
        --r.loop;
        r.position = r.duration;
    }
    Evaluate(r, loop, position);
    r.position = position;
    if (r.killed) return;
    if (r.onUpdate) r.onUpdate();
}

void TweenManager::Evaluate(TweenRecord& r, int loop, float position) {
    float t = r.duration > 0.0f ? position / r.duration : 1.0f;
    if (r.loopType == LoopType::Yoyo && (loop % 2) != 0) t = 1.0f - t;
    const float eased = EasedFraction(r, t);
    if (r.property != TweenProperty::Sequence) {
        // Paths restart each loop: incremental loops along a path would leave it.
        const bool path =
            r.property == TweenProperty::Path || r.property == TweenProperty::LocalPath;
        const float incremental =
            r.loopType == LoopType::Incremental && !path ? static_cast<float>(loop) : 0.0f;
        Write(r, eased + incremental);
        return;
    }
    const float time = eased * r.duration;
    if (loop != r.timelineLoop && r.loopType != LoopType::Yoyo) {
        // The timeline wrapped: a new loop starts from the beginning (or, played backwards,
        // from the end). Items jump there without their callbacks.
        if (loop > r.timelineLoop) {
            DriveTimeline(r, r.timelineTime, 0.0f, false);
            r.timelineTime = -1.0f;
        } else {
            DriveTimeline(r, std::max(r.timelineTime, 0.0f), r.duration, false);
            r.timelineTime = r.duration;
        }
        if (r.killed) return;
    }
    r.timelineLoop = loop;
    const float from = r.timelineTime;
    r.timelineTime = time;
    DriveTimeline(r, from, time, true);
}

void TweenManager::DriveTimeline(TweenRecord& s, float from, float to, bool callbacks) {
    // Items are sorted by start. Forwards they are visited in order and backwards in reverse, so
    // that of two items on one property the one that comes later in time writes last.
    if (to >= from) {
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            SequenceItem& item = s.items[i];
            if (item.index == kNoTween) {
                if (callbacks && item.callback && from < item.at && item.at <= to) {
                    item.callback();
                    if (s.killed) return;
                }
                continue;
            }
            if (to < item.at) continue;  // not reached yet
            TweenRecord* child = RecordAt(item.index, item.generation);
            if (child == nullptr || (child->complete && from >= item.at + item.length)) continue;
            DriveChild(*child, to - item.at);
            if (s.killed) return;
        }
    } else {
        for (std::size_t i = s.items.size(); i-- > 0;) {
            SequenceItem& item = s.items[i];
            if (item.index == kNoTween) continue;  // callbacks fire going forwards only
            const float end = item.at + item.length;
            if (from < item.at) continue;  // it was never reached
            if (to >= end) continue;       // it stays at its end
            TweenRecord* child = RecordAt(item.index, item.generation);
            if (child == nullptr) continue;
            DriveChild(*child, std::max(to - item.at, 0.0f));
            if (s.killed) return;
        }
    }
}

void TweenManager::DriveChild(TweenRecord& c, float localTime) {
    float t = localTime - c.delay;
    if (!c.started) {
        if (t < 0.0f) return;
        Startup(c);
        if (c.killed) return;
    }
    t = std::max(t, 0.0f);
    const int lastLoop = std::max(c.loops, 1) - 1;
    const float full = c.duration * static_cast<float>(lastLoop + 1);
    int loop = lastLoop;
    float position = c.duration;
    const bool atEnd = c.duration <= 0.0f || t + kSnap * full >= full;
    if (!atEnd) {
        loop = std::min(static_cast<int>(std::floor(t / c.duration)), lastLoop);
        position = std::max(0.0f, t - static_cast<float>(loop) * c.duration);
        c.complete = false;
    }
    MoveTo(c, loop, position);
    if (c.killed) return;
    if (atEnd) Finish(c);
}

void TweenManager::Finish(TweenRecord& r) {
    if (r.complete) return;
    r.complete = true;
    if (r.parent == kNoTween) r.playing = false;
    if (r.onStepComplete) r.onStepComplete();
    if (r.killed) return;
    if (r.onComplete) r.onComplete();
    if (r.killed) return;
    // A callback may have restarted it; then it lives on.
    if (r.autoKill && r.complete && r.parent == kNoTween) Kill(r, false);
}

// --- jumps, which run no loop callbacks on the way

void TweenManager::Rewind(TweenRecord& r) {
    const bool moved = r.started && (r.loop > 0 || r.position > 0.0f);
    if (r.started) {
        if (r.property == TweenProperty::Sequence) {
            DriveTimeline(r, std::max(r.timelineTime, 0.0f), 0.0f, false);
            if (r.killed) return;
            r.timelineTime = -1.0f;
            r.timelineLoop = 0;
        } else {
            Evaluate(r, 0, 0.0f);
        }
        r.loop = 0;
        r.position = 0.0f;
    }
    r.playing = false;
    r.complete = false;
    r.backwards = false;
    r.delayLeft = r.delay;
    if (moved && r.onRewind) r.onRewind();
}

void TweenManager::Restart(TweenRecord& r, bool includeDelay) {
    Rewind(r);
    if (r.killed) return;
    if (!includeDelay) r.delayLeft = 0.0f;
    r.playing = true;
}

void TweenManager::Goto(TweenRecord& r, float seconds, bool andPlay) {
    if (!r.started) {
        Startup(r);
        if (r.killed) return;
    }
    r.delayLeft = 0.0f;
    seconds = std::max(seconds, 0.0f);
    const bool toEnd = r.loops >= 0 && (r.duration <= 0.0f || seconds >= r.FullDuration());
    int loop = std::max(r.loops, 1) - 1;
    float position = r.duration;
    if (!toEnd) {
        loop = static_cast<int>(std::floor(seconds / r.duration));
        position = std::max(0.0f, seconds - static_cast<float>(loop) * r.duration);
        r.complete = false;
    }
    if (r.property == TweenProperty::Sequence) {
        // Jump the timeline straight to the new time within the new loop.
        const float from = loop == r.timelineLoop ? r.timelineTime : -1.0f;
        if (loop != r.timelineLoop) {
            DriveTimeline(r, std::max(r.timelineTime, 0.0f), 0.0f, false);
            if (r.killed) return;
        }
        float t = r.duration > 0.0f ? position / r.duration : 1.0f;
        if (r.loopType == LoopType::Yoyo && (loop % 2) != 0) t = 1.0f - t;
        const float time = EasedFraction(r, t) * r.duration;
        r.timelineLoop = loop;
        r.timelineTime = time;
        DriveTimeline(r, from, time, false);
    } else {
        Evaluate(r, loop, position);
    }
    if (r.killed) return;
    r.loop = loop;
    r.position = position;
    if (r.onUpdate) r.onUpdate();
    if (r.killed) return;
    r.playing = andPlay && !toEnd;
    if (toEnd) Finish(r);
}

void TweenManager::Complete(TweenRecord& r) {
    if (r.complete || r.loops < 0) return;
    Goto(r, r.FullDuration(), false);
}

void TweenManager::PlayForward(TweenRecord& r) {
    r.backwards = false;
    if (!r.complete) r.playing = true;
}

void TweenManager::PlayBackwards(TweenRecord& r) {
    r.backwards = true;
    const bool atStart = !r.started || (r.loop == 0 && r.position <= 0.0f);
    r.playing = !atStart;
}

}  // namespace engine
