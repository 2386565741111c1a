/*
 * Turns the list of steps into one sequence of tweens, built on the first call that needs it and
 * kept after it finishes so it can run either way again. The tweens reach the properties by step
 * index, through Value and Write. Three flags are shared: built_ marks the sequence as made,
 * played_ decides where a first backward play begins, and silent_ mutes the user callbacks while
 * the component itself jumps the sequence.
 */
#include "platform/anim/ui_animation.h"

#include <algorithm>
#include <numeric>

#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {

void TweenAnimation::BindAnchor(std::function<Vec2()> get, std::function<void(Vec2)> set,
                                ObjectId link) {
    anchor_.get = [get = std::move(get)] { return Vec4(get(), 0.0f, 0.0f); };
    anchor_.set = [set = std::move(set)](Vec4 v) { set(Vec2(v)); };
    anchor_.link = link;
}

void TweenAnimation::BindAlpha(std::function<float()> get, std::function<void(float)> set,
                               ObjectId link) {
    alpha_.get = [get = std::move(get)] { return Vec4(get(), 0.0f, 0.0f, 0.0f); };
    alpha_.set = [set = std::move(set)](Vec4 v) { set(v.x); };
    alpha_.link = link;
}

Vec4 TweenAnimation::Read(TweenStepKind kind) const {
    switch (kind) {
        case TweenStepKind::Move:
            return Vec4(transform().localPosition(), 0.0f);
        case TweenStepKind::Scale:
            return Vec4(transform().localScale(), 0.0f);
        case TweenStepKind::Rotate:
            return Vec4(transform().localEulerAngles(), 0.0f);
        case TweenStepKind::AnchorMove:
            return anchor_.bound() ? anchor_.get() : Vec4(0.0f);
        case TweenStepKind::Fade:
            return alpha_.bound() ? alpha_.get() : Vec4(0.0f);
    }
    return Vec4(0.0f);
}

void TweenAnimation::Write(TweenStepKind kind, Vec4 value) {
    switch (kind) {
        case TweenStepKind::Move:
            transform().SetLocalPosition(Vec3(value));
            break;
        case TweenStepKind::Scale:
            transform().SetLocalScale(Vec3(value));
            break;
        case TweenStepKind::Rotate:
            transform().SetLocalEulerAngles(Vec3(value));
            break;
        case TweenStepKind::AnchorMove:
            if (anchor_.bound()) anchor_.set(value);
            break;
        case TweenStepKind::Fade:
            if (alpha_.bound()) alpha_.set(value);
            break;
    }
}

// Absolute steps have a base of zero, so they pass through unchanged. A relative step with base x
// 10 and from x -50 gives -40.
Vec4 TweenAnimation::Value(std::size_t step, Vec4 v) const {
    return step < bases_.size() ? bases_[step] + v : v;
}

bool TweenAnimation::EnsureBuilt() {
    if (built_ && sequence_.IsActive()) return true;
    sequence_ = Sequence::Create();
    bases_.assign(steps.size(), Vec4(0.0f));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const TweenStep& step = steps[i];
        const bool needsAnchor = step.kind == TweenStepKind::AnchorMove;
        const bool needsAlpha = step.kind == TweenStepKind::Fade;
        if ((needsAnchor && !anchor_.bound()) || (needsAlpha && !alpha_.bound())) {
            Log::Warning("TweenAnimation on '{}': step {} has no {} target bound; skipped", name(),
                         i, needsAnchor ? "rect" : "fade");
            continue;
        }
        // Must come before the tween is made, since Value below adds this base to the end value.
        if (step.relative) bases_[i] = Read(step.kind);
        // The getter answers with the step's `from`, not the property's present value. An index is
        // captured because `steps` is public and may shrink or reallocate. Kind and `from` are
        // looked up at call time, but `to` is fixed until Rebuild.
        Tween tween =
            Tween::To([this, i] { return i < steps.size() ? Value(i, steps[i].from) : Vec4(0.0f); },
                      [this, i](Vec4 v) {
                          if (i < steps.size()) Write(steps[i].kind, v);
                      },
                      Value(i, step.to), step.duration);
        tween.SetEase(step.ease).SetLink(Id());
        sequence_.Insert(step.delay, tween);
    }
    // With auto-kill on, a finished sequence would be killed and could not play backwards.
    sequence_.SetAutoKill(false)
        .SetUpdate(ignoreTimeScale)
        .SetLoops(loops, loopType)
        .SetLink(Id())
        .SetTarget(this)
        .OnComplete([this] {
            if (!silent_ && onComplete) onComplete();
        })
        .OnStepComplete([this] {
            if (!silent_ && onStepComplete) onStepComplete();
        })
        .OnRewind([this] {
            if (!silent_ && onRewound) onRewound();
        });
    sequence_.Pause();
    built_ = true;
    played_ = false;
    return sequence_.IsActive();
}

// A delayed step writes nothing until its start time, so its property would show an old value
// until then. With fades at delays 0 and 0.2, the 0.2 one is written first and the other last, so
// the latter's `from` stays. On equal delays the step later in the list wins.
void TweenAnimation::JumpToStart() {
    // The step that starts first wins where several drive one property.
    std::vector<std::size_t> order(steps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return steps[a].delay > steps[b].delay; });
    for (std::size_t i : order)
        Write(steps[i].kind, Value(i, steps[i].from));
}

bool TweenAnimation::AtStart() const {
    return sequence_.Elapsed() <= 0.0f && !sequence_.IsComplete();
}

void TweenAnimation::PlayForward() {
    if (!EnsureBuilt()) return;
    if (AtStart()) JumpToStart();
    played_ = true;
    sequence_.PlayForward();
}

void TweenAnimation::PlayBackward() {
    if (!EnsureBuilt()) return;
    if (!played_ && AtStart()) {
        // Never shown: start the hide from the fully shown state.
        silent_ = true;
        // Completing fires the step and completion callbacks, which silent_ holds back because no
        // forward play took place.
        sequence_.Complete();
        silent_ = false;
    }
    played_ = true;
    sequence_.PlayBackwards();
}

void TweenAnimation::Restart() {
    if (!EnsureBuilt()) return;
    silent_ = true;
    // Rewinding writes the properties too, so JumpToStart has to follow it.
    sequence_.Rewind();
    silent_ = false;
    JumpToStart();
    played_ = true;
    sequence_.PlayForward();
}

void TweenAnimation::Pause() {
    sequence_.Pause();
}

void TweenAnimation::Complete() {
    if (!EnsureBuilt()) return;
    played_ = true;
    sequence_.Complete();
}

// Length of one loop, set by the step that ends last: 0.1 + 0.3 and 0.2 + 0.5 give 0.7. No steps
// give 0.
float TweenAnimation::Duration() const {
    float longest = 0.0f;
    for (const TweenStep& step : steps)
        longest = std::max(longest, step.delay + step.duration);
    return longest;
}

// Relative steps take new bases from wherever the properties stand now, and the new sequence is
// left paused.
void TweenAnimation::Rebuild() {
    sequence_.Kill();
    built_ = false;
    EnsureBuilt();
}

void TweenAnimation::OnEnable() {
    // Nothing to play yet when enabled before the steps are filled in.
    if (autoPlay && !steps.empty()) Restart();
}

void TweenAnimation::OnDisable() {
    sequence_.Pause();
}

// The tweens and callbacks capture `this`, so they must not outlive the component.
void TweenAnimation::OnDestroy() {
    sequence_.Kill();
    built_ = false;
}

}  // namespace engine
