/*
 * Turns a chain of calls on a small handle into changes to a pooled tween record. Value tweens and
 * sequences are created in the current TweenManager, and the handle carries that manager's serial,
 * so later calls find the same pool. Each setting, callback or query first looks its record up
 * again and falls through harmlessly when there is none, which keeps chains on dead handles valid.
 * Settings are written straight into the record, while most controls and the placing of items in a
 * sequence go to the manager. Settings that shape the start have to come before the tween has
 * started.
 */
#include "platform/anim/tween.h"

#include <algorithm>

#include "platform/anim/tween_manager.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// FNV-1a: string ids become numbers once, so lookups by id compare integers.
TweenId HashId(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : text) {
        // The cast to unsigned char keeps bytes above 127 from being sign-extended, so an id
        // hashes alike whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return static_cast<TweenId>(hash);
}

TweenManager* ManagerOf(TweenHandle h) {
    return TweenManager::FromSerial(h.manager);
}

// T picks the ValueAccess alternative and must agree with `dims`, the number of Vec4 components in
// use. The getter is only stored here; CaptureStart calls it when the tween starts.
template <typename T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, Vec4 end, int dims,
                     float duration) {
    TweenManager& m = TweenManager::Current();
    const TweenHandle h = m.Create(TweenProperty::Value);
    // Dereferenced unchecked because the handle was created on the line above.
    TweenRecord& r = *m.Resolve(h);
    r.access = ValueAccess<T>{std::move(getter), std::move(setter)};
    r.dims = dims;
    r.endValue = end;
    // A negative duration becomes 0.
    r.duration = std::max(duration, 0.0f);
    return Tween(h);
}

}  // namespace

// Null means the handle is dead. Callers look the record up on each call and do not keep the
// pointer between calls.
template <typename Self>
TweenRecord* BasicTween<Self>::Record() const {
    return TweenManager::ResolveAnywhere(handle_);
}

// --- settings

template <typename Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
    if (auto* r = Record()) {
        // Custom is accepted only if a curve is already stored, otherwise Linear takes its place.
        // Other eases leave the stored curve alone, so SetEase(Ease::Custom) can return to it
        // later.
        r->ease = ease == Ease::Custom && !r->curve ? Ease::Linear : ease;
        // Drops the overshoot, amplitude and period of an earlier call, so they do not leak into
        // the new ease.
        r->shape = EaseShape{};
    }
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* r = Record()) {
        r->ease = ease == Ease::Custom && !r->curve ? Ease::Linear : ease;
        // The one argument fills the first two fields, so the same call works for Back, which
        // wants an overshoot, and Elastic, which wants an amplitude.
        r->shape = EaseShape{overshootOrAmplitude, overshootOrAmplitude, period};
    }
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetEase(const AnimationCurve& curve) {
    // Checked first so that a dead handle does not pay for a heap copy of the curve.
    if (!Record()) return self();
    return SetEase(std::make_shared<const AnimationCurve>(curve));
}

template <typename Self>
Self& BasicTween<Self>::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    if (auto* r = Record()) {
        if (curve) {
            // The curve and the Custom ease are set together, which keeps Custom from being in
            // force without a curve.
            r->curve = std::move(curve);
            r->ease = Ease::Custom;
        } else {
            Log::Warning("Tween: SetEase with no curve keeps the current ease");
        }
    }
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
    // Once the tween has started, a new delay is silently ignored.
    if (auto* r = Record(); r && !r->started) {
        r->delay = std::max(seconds, 0.0f);
        // The countdown is reset along with the setting, since `delayLeft` is what remains to be
        // waited.
        r->delayLeft = r->delay;
    }
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetLoops(int count) {
    TweenManager* m = ManagerOf(handle_);
    // The manager can be gone when the handle is dead. Restart is then only a placeholder, as the
    // call below finds no record either.
    return SetLoops(count, m ? m->defaultLoopType : LoopType::Restart);
}

template <typename Self>
Self& BasicTween<Self>::SetLoops(int count, LoopType type) {
    if (auto* r = Record()) {
        // Prepend measures a child's full duration when it adds it, so a loop count changed
        // afterwards would no longer fit the gap made for it.
        if (r->parent != kNoTween) {
            Log::Warning("Tween: loops of a tween inside a sequence cannot change");
            return self();
        }
        // Any negative count becomes -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
        r->loops = count < 0 ? -1 : std::max(count, 1);
        r->loopType = type;
        // Endless loops of no length would never use up any time. Sequences are exempt because
        // their duration can still grow as items are added after this call.
        if (r->loops < 0 && r->duration <= 0.0f && r->property != TweenProperty::Sequence) {
            Log::Warning("Tween: endless loops of a zero-length tween run once");
            r->loops = 1;
        }
    }
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetUpdate(bool ignoreTimeScale) {
    if (auto* r = Record()) r->ignoreTimeScale = ignoreTimeScale;
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetAutoKill(bool autoKill) {
    if (auto* r = Record()) r->autoKill = autoKill;
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetRelative(bool relative) {
    if (auto* r = Record()) {
        // CaptureStart has by then worked out the change from this flag, so flipping it later
        // would not match the stored numbers.
        if (r->started) {
            Log::Warning("Tween: SetRelative after the tween started is ignored");
        } else {
            r->relative = relative;
        }
    }
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetId(TweenId id) {
    if (auto* r = Record()) {
        r->id = id;
        // A separate flag lets 0 serve as a real id.
        r->hasId = true;
    }
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetId(std::string_view id) {
    // Text and numeric ids share one number space, so a text id equals the number it hashes to.
    return SetId(HashId(id));
}

template <typename Self>
Self& BasicTween<Self>::SetTarget(const void* target) {
    if (auto* r = Record()) r->target = target;
    return self();
}

template <typename Self>
Self& BasicTween<Self>::SetLink(ObjectId owner) {
    if (auto* r = Record()) r->link = owner;
    return self();
}

// --- callbacks

template <typename Self>
Self& BasicTween<Self>::OnStart(TweenCallback callback) {
    if (auto* r = Record()) r->onStart = std::move(callback);
    return self();
}

template <typename Self>
Self& BasicTween<Self>::OnUpdate(TweenCallback callback) {
    if (auto* r = Record()) r->onUpdate = std::move(callback);
    return self();
}

template <typename Self>
Self& BasicTween<Self>::OnStepComplete(TweenCallback callback) {
    if (auto* r = Record()) r->onStepComplete = std::move(callback);
    return self();
}

template <typename Self>
Self& BasicTween<Self>::OnComplete(TweenCallback callback) {
    if (auto* r = Record()) r->onComplete = std::move(callback);
    return self();
}

template <typename Self>
Self& BasicTween<Self>::OnRewind(TweenCallback callback) {
    if (auto* r = Record()) r->onRewind = std::move(callback);
    return self();
}

template <typename Self>
Self& BasicTween<Self>::OnKill(TweenCallback callback) {
    if (auto* r = Record()) r->onKill = std::move(callback);
    return self();
}

// --- control: each does nothing on a dead handle

template <typename Self>
void BasicTween<Self>::Play() {
    // ManagerOf is used without a check here and in the controls below, relying on a live record
    // meaning that its manager still exists.
    if (auto* r = Record()) ManagerOf(handle_)->Play(*r);
}

template <typename Self>
void BasicTween<Self>::Pause() {
    // Only the flag changes, so position, loop and remaining delay stay where they are for a later
    // Play.
    if (auto* r = Record()) r->playing = false;
}

template <typename Self>
void BasicTween<Self>::TogglePause() {
    if (auto* r = Record()) {
        if (r->playing) {
            r->playing = false;
        } else {
            ManagerOf(handle_)->Play(*r);
        }
    }
}

template <typename Self>
void BasicTween<Self>::Restart(bool includeDelay) {
    if (auto* r = Record()) ManagerOf(handle_)->Restart(*r, includeDelay);
}

template <typename Self>
void BasicTween<Self>::Rewind() {
    if (auto* r = Record()) ManagerOf(handle_)->Rewind(*r);
}

template <typename Self>
void BasicTween<Self>::Complete() {
    if (auto* r = Record()) ManagerOf(handle_)->Complete(*r);
}

template <typename Self>
void BasicTween<Self>::Kill(bool complete) {
    if (auto* r = Record()) ManagerOf(handle_)->Kill(*r, complete);
}

template <typename Self>
void BasicTween<Self>::PlayForward() {
    if (auto* r = Record()) ManagerOf(handle_)->PlayForward(*r);
}

template <typename Self>
void BasicTween<Self>::PlayBackwards() {
    if (auto* r = Record()) ManagerOf(handle_)->PlayBackwards(*r);
}

template <typename Self>
void BasicTween<Self>::Goto(float seconds, bool andPlay) {
    if (auto* r = Record()) ManagerOf(handle_)->Goto(*r, seconds, andPlay);
}

// --- state

template <typename Self>
bool BasicTween<Self>::IsActive() const {
    return Record() != nullptr;
}

template <typename Self>
bool BasicTween<Self>::IsPlaying() const {
    const auto* r = Record();
    // A completed tween that was kept alive does not count as playing, even with its flag still
    // set. The delay is not looked at, so a tween waiting to begin does count.
    return r != nullptr && r->playing && !r->complete;
}

template <typename Self>
bool BasicTween<Self>::IsComplete() const {
    const auto* r = Record();
    return r != nullptr && r->complete;
}

template <typename Self>
bool BasicTween<Self>::IsBackwards() const {
    const auto* r = Record();
    return r != nullptr && r->backwards;
}

template <typename Self>
float BasicTween<Self>::Elapsed(bool includeLoops) const {
    const auto* r = Record();
    if (r == nullptr) return 0.0f;
    // `position` is the time inside the current loop. With a duration of 2, loop 3 and position
    // 0.5 this gives 6.5, or 0.5 without loops.
    return includeLoops ? static_cast<float>(r->loop) * r->duration + r->position : r->position;
}

template <typename Self>
float BasicTween<Self>::Duration(bool includeLoops) const {
    const auto* r = Record();
    if (r == nullptr) return 0.0f;
    return includeLoops ? r->FullDuration() : r->duration;
}

template <typename Self>
int BasicTween<Self>::CompletedLoops() const {
    const auto* r = Record();
    if (r == nullptr) return 0;
    // On completion the configured count is reported instead of the running index. An endless
    // tween that was completed has loops -1 and reports 1.
    return r->complete ? std::max(r->loops, 1) : r->loop;
}

template <typename Self>
int BasicTween<Self>::Loops() const {
    const auto* r = Record();
    return r == nullptr ? 0 : r->loops;
}

// The member templates are defined in this source file and the header declares these two
// instantiations extern, so another handle type would need its own line here to link.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

// --- Tween

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                float duration) {
    // The end value sits in x with the rest zero. The dims argument, 1 here and up to 4 below,
    // tells CaptureStart which components are real.
    return MakeValueTween<float>(std::move(getter), std::move(setter), Vec4(end, 0, 0, 0), 1,
                                 duration);
}

Tween Tween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                float duration) {
    return MakeValueTween<Vec2>(std::move(getter), std::move(setter), Vec4(end, 0, 0), 2, duration);
}

Tween Tween::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                float duration) {
    return MakeValueTween<Vec3>(std::move(getter), std::move(setter), Vec4(end, 0), 3, duration);
}

Tween Tween::To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 end,
                float duration) {
    return MakeValueTween<Vec4>(std::move(getter), std::move(setter), end, 4, duration);
}

Tween& Tween::From(Vec4 start) {
    // Ignored without a warning once the tween has started, because the start value has been
    // captured by then.
    if (auto* r = Record(); r && !r->started) {
        r->fromValue = start;
        r->hasFrom = true;
    }
    return *this;
}

Tween& Tween::SetLookAt(float lookAhead) {
    if (auto* r = Record()) {
        if (r->property == TweenProperty::Path || r->property == TweenProperty::LocalPath) {
            // Write turns the object along the path whenever `lookAhead` is not negative, so any
            // value given here, even 0, switches facing on.
            r->path.lookAhead = std::clamp(lookAhead, 0.0f, 1.0f);
        } else {
            Log::Warning("Tween: SetLookAt applies to path tweens only");
        }
    }
    return *this;
}

// --- Sequence

Sequence Sequence::Create() {
    return Sequence(TweenManager::Current().Create(TweenProperty::Sequence));
}

Sequence& Sequence::Append(Tween tween) {
    // The current duration is the end of the timeline, so the tween starts where the sequence has
    // ended so far.
    if (auto* r = Record()) ManagerOf(handle_)->AddToSequence(*r, r->duration, tween.handle());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the length grows and no item is added. With a duration of 2, an interval of 0.5 makes
    // the next Append start at 2.5, while `lastItemAt` stays put and Join still lines up with the
    // item before the gap.
    if (auto* r = Record(); r && !r->started) r->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (auto* r = Record()) {
        ManagerOf(handle_)->AddCallbackToSequence(*r, r->duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* r = Record()) ManagerOf(handle_)->AddToSequence(*r, r->lastItemAt, tween.handle());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (auto* r = Record()) ManagerOf(handle_)->AddToSequence(*r, atSeconds, tween.handle());
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    if (auto* r = Record()) {
        ManagerOf(handle_)->AddCallbackToSequence(*r, atSeconds, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    auto* r = Record();
    auto* child = TweenManager::ResolveAnywhere(tween.handle());
    // Nothing is modified until these checks pass, so a refused Prepend leaves both the sequence
    // and the tween as they were.
    if (r == nullptr || child == nullptr || r->started || child->parent != kNoTween) {
        if (r != nullptr)
            Log::Warning("Sequence: Prepend needs a free tween and an unstarted sequence");
        return *this;
    }
    TweenManager* m = ManagerOf(handle_);
    // Has to come before the shift, because the full duration of an endless tween is infinite.
    if (child->loops < 0) child->loops = 1;
    // The existing items move first, so that the new one, added at 0 afterwards, is not shifted as
    // well. A child with delay 0.5, duration 1 and 2 loops moves them by 2.5.
    m->ShiftSequence(*r, child->delay + child->FullDuration());
    m->AddToSequence(*r, 0.0f, tween.handle(), true);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    // The same shift as in Prepend, with nothing placed in the gap.
    if (auto* r = Record()) ManagerOf(handle_)->ShiftSequence(*r, seconds);
    return *this;
}

}  // namespace engine
