/*
 * Runs interface animations: a DO... function builds a shared animation, Play puts it on the
 * driver's list, and the driver's Update steps each listed one with the frame's game time. A step
 * advances a normalized clock, passes it through the curve and hands the result to the kind's
 * UpdateAnimationMethod, which writes it to the target or a callback. When the passes run out, or
 * the target is gone, the animation takes itself off the list. Animations must be owned by a
 * shared_ptr before Play, since the driver takes a share of that ownership.
 */
#include "ui/animation_ui.h"

#include <algorithm>

#include "common/game_helper.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace game {

// --- the base ----------------------------------------------------------------------------------

AnimationUIBase& AnimationUIBase::Play() {
    // The clock counts in passes, not seconds, so a delay of 1 with a duration of 0.5 waits half a
    // second. Restarting a playing animation only rewinds this clock, as Add ignores one that is
    // already listed.
    isCompleted = false;
    elapsedTime = -delay;
    AnimationUIManager::Instance().Add(shared_from_this());
    return *this;
}

// Doesn't run the completion action, and sets isCompleted even when stopped halfway. It reads the
// instance directly because Instance() would create a driver just to remove something from it. The
// driver's share may be the last one, so a caller that uses the animation afterwards must hold its
// own.
AnimationUIBase& AnimationUIBase::Stop() {
    isCompleted = true;
    if (AnimationUIManager* driver = AnimationUIManager::instance.Get()) driver->Remove(this);
    return *this;
}

bool AnimationUIBase::IsPlaying() const {
    const AnimationUIManager* driver = AnimationUIManager::instance.Get();
    return driver != nullptr && driver->Contains(this);
}

// The step that reaches 1 still applies a value and returns; looping or completion is handled by
// the following step. The completion action therefore runs one frame after the last value was
// applied.
void AnimationUIBase::UpdateOnBehaviour(float deltaTime) {
    if (!TargetAlive()) {
        Stop();
        return;
    }
    if (elapsedTime < 1.0f) {
        // A zero duration ends the pass at once.
        elapsedTime += duration > 0 ? deltaTime / duration : 1.0f + delay;
        // Nothing is applied while the clock is negative, so during the delay the target keeps
        // what Play gave it. The last step may pass 1: at 0.2 s frames and a duration of 0.5 the
        // clock reads 0.4, 0.8, 1.2.
        if (elapsedTime >= 0.0f) UpdateAnimationMethod(curve.Evaluate(elapsedTime));
        return;
    }
    // Further passes restart at 0, not at -delay, so the wait happens once. The count is used up
    // in place: a loop of 2 gives three passes and leaves 0 behind for the next Play.
    if (loop < 0) {
        elapsedTime = 0;
    } else if (loop > 0) {
        elapsedTime = 0;
        --loop;
    } else if (!isCompleted) {
        // Stopped first: a completion action may play the animation again.
        const std::function<void()> done = completeAction;
        Stop();
        TryInvoke(done);
    }
}

// --- the kinds ---------------------------------------------------------------------------------

AnimationUIBase& AnimationUICrossAlpha::Play() {
    // Set before the delay begins, so the group waits at its starting opacity. The move, path and
    // scale kinds do the same with their own property.
    if (engine::CanvasGroup* group = grpCanvas.Get()) group->alpha = startAlpha;
    return AnimationUIBase::Play();
}

void AnimationUICrossAlpha::UpdateAnimationMethod(float value) {
    if (engine::CanvasGroup* group = grpCanvas.Get()) {
        // From 1 to 0, a value of 0.25 gives 0.75. The value isn't clamped here, so a curve that
        // rises above 1 carries the property past its end and back.
        group->alpha = startAlpha + (endAlpha - startAlpha) * value;
    }
}

AnimationUIBase& AnimationUIMove::Play() {
    if (engine::RectTransform* rect = m_transform.Get()) rect->SetAnchoredPosition(startPosition);
    return AnimationUIBase::Play();
}

void AnimationUIMove::UpdateAnimationMethod(float value) {
    if (engine::RectTransform* rect = m_transform.Get()) {
        rect->SetAnchoredPosition(startPosition + (endPosition - startPosition) * value);
    }
}

namespace {
// Every control point gets the same depth, so the curve stays in one plane and only x and y
// change.
engine::Vec3 PathPoint(const std::vector<engine::Vec2>& paths, float t, float z) {
    std::vector<engine::Vec3> points;
    points.reserve(paths.size());
    for (const engine::Vec2 p : paths)
        points.push_back({p.x, p.y, z});
    return BezierPoint(points, t);
}
}  // namespace

AnimationUIBase& AnimationUIMovePath::Play() {
    if (engine::GameObject* object = m_transform.Get(); object != nullptr && !paths.empty()) {
        const float z = object->transform().position().z;
        object->transform().SetPosition({paths.front().x, paths.front().y, z});
    }
    return AnimationUIBase::Play();
}

void AnimationUIMovePath::UpdateAnimationMethod(float value) {
    engine::GameObject* object = m_transform.Get();
    if (object == nullptr || paths.empty()) return;
    // The depth is read anew at each step, so a change made to it elsewhere during the animation
    // is kept.
    object->transform().SetPosition(PathPoint(paths, value, object->transform().position().z));
}

AnimationUIBase& AnimationUIRotate::Play() {
    if (engine::GameObject* object = m_transform.Get()) {
        // Taken at each Play, so a replay starts from the current rotation and a startAngle set
        // beforehand is overwritten.
        startAngle = object->transform().eulerAngles();
    }
    return AnimationUIBase::Play();
}

void AnimationUIRotate::UpdateAnimationMethod(float value) {
    if (engine::GameObject* object = m_transform.Get()) {
        // Each angle is blended as a plain number, not along the shortest turn: from 350 to 10 the
        // halfway point is 180.
        object->transform().SetEulerAngles(startAngle + (endAngle - startAngle) * value);
    }
}

AnimationUIBase& AnimationUIScale::Play() {
    if (engine::GameObject* object = m_transform.Get())
        object->transform().SetLocalScale(startScale);
    return AnimationUIBase::Play();
}

void AnimationUIScale::UpdateAnimationMethod(float value) {
    if (engine::GameObject* object = m_transform.Get()) {
        object->transform().SetLocalScale(startScale + (endScale - startScale) * value);
    }
}

void AnimationUIScaleXY::UpdateAnimationMethod(float value) {
    if (engine::GameObject* object = m_transform.Get()) {
        // The two factors add up to 2: a value of 1.2 gives 1.2 wide and 0.8 high. They replace
        // the object's scale instead of multiplying it, and this kind sets no starting scale at
        // Play.
        object->transform().SetLocalScale(
            {value, 2.0f - value, object->transform().localScale().z});
    }
}

AnimationUIFloat& AnimationUIFloat::Restart(float start, float end, float seconds) {
    // Stopping may drop the driver's share, and Play needs a living owner, so the caller has to
    // hold a shared_ptr. The delay and the loop count stay as they were and apply to the new run.
    Stop();
    startValue = start;
    endValue = end;
    duration = seconds;
    Play();
    return *this;
}

void AnimationUIFloat::UpdateAnimationMethod(float value) {
    // Calling an empty std::function throws, so an animation without a callback just runs out its
    // time.
    if (updateAction) updateAction(startValue + (endValue - startValue) * value);
}

void AnimationUIUpdate::UpdateAnimationMethod(float value) {
    if (updateAction) updateAction(value);
}

// --- the driver --------------------------------------------------------------------------------

AnimationUIManager& AnimationUIManager::Instance() {
    // Once the driver is destroyed the reference is empty, and the next call builds another one.
    // The static flag below keeps the log line to one per process even then.
    if (AnimationUIManager* driver = instance.Get()) return *driver;
    static bool firstUse = true;
    if (std::exchange(firstUse, false)) engine::Log::Info("Initializing AnimationUIManager.");
    engine::World& world = engine::Engine::Current().world();
    engine::GameObject& object = world.CreateObject("AnimationUIManager");
    // Without this a scene load would destroy the driver, and OnDestroy would drop the whole list.
    world.DontDestroyOnLoad(object);
    AnimationUIManager& driver = object.AddComponent<AnimationUIManager>();
    instance = engine::Ref<AnimationUIManager>(driver);
    return driver;
}

void AnimationUIManager::Add(std::shared_ptr<AnimationUIBase> animation) {
    // Being listed twice would advance the clock twice per frame.
    if (!animation || Contains(animation.get())) return;
    playing_.push_back(std::move(animation));
}

void AnimationUIManager::Remove(const AnimationUIBase* animation) {
    // Does nothing for an animation that isn't listed. Erasing may release the last owner and
    // destroy the animation.
    std::erase_if(playing_, [animation](const auto& a) { return a.get() == animation; });
}

bool AnimationUIManager::Contains(const AnimationUIBase* animation) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [animation](const auto& a) { return a.get() == animation; });
}

void AnimationUIManager::Update() {
    if (playing_.empty()) return;
    const float dt = engine::Time::deltaTime();
    // Steps may start or stop animations: walk this frame's copy, and skip the ones stopped
    // by an earlier step of the same frame.
    stepping_.assign(playing_.begin(), playing_.end());
    for (const auto& animation : stepping_) {
        // One that was stopped and played again earlier in this frame is listed once more, so it
        // is stepped from its new start.
        if (Contains(animation.get())) animation->UpdateOnBehaviour(dt);
    }
    // Drops the extra shares now; otherwise finished animations could linger, as an empty playing
    // list returns before the copy is refreshed.
    stepping_.clear();
}

void AnimationUIManager::OnDestroy() {
    // Clears the shared reference only if it still points here, so a driver destroyed late doesn't
    // disconnect its successor. The animations dropped below get no completion call.
    if (instance.Get() == this) instance.Reset();
    playing_.clear();
}

// --- the shortcuts -----------------------------------------------------------------------------

namespace {
// make_shared is what lets Play call shared_from_this later. The times are set through the base
// fields, so T has to derive from AnimationUIBase.
template <typename T>
std::shared_ptr<T> Made(const engine::AnimationCurve& curve, float duration, float delay) {
    auto animation = std::make_shared<T>();
    animation->curve = curve;
    animation->duration = duration;
    animation->delay = delay;
    return animation;
}

// A made animation given its time and started.
template <typename T>
std::shared_ptr<T> Played(std::shared_ptr<T> animation, float duration, float delay) {
    // Both times go in before Play, which turns the delay into the starting clock.
    animation->duration = duration;
    animation->delay = delay;
    animation->Play();
    return animation;
}
}  // namespace

std::shared_ptr<AnimationUICrossAlpha> DOCrossAlphaOnCreate(engine::CanvasGroup& target,
                                                            const engine::AnimationCurve& curve,
                                                            float startAlpha, float endAlpha) {
    // With zero duration a bare Play would finish its pass in one step, so callers of the
    // create-only forms set a duration first.
    auto a = Made<AnimationUICrossAlpha>(curve, 0, 0);
    a->grpCanvas = engine::Ref<engine::CanvasGroup>(target);
    a->startAlpha = startAlpha;
    a->endAlpha = endAlpha;
    return a;
}

std::shared_ptr<AnimationUICrossAlpha> DOCrossAlpha(engine::CanvasGroup& target,
                                                    const engine::AnimationCurve& curve,
                                                    float duration, float startAlpha,
                                                    float endAlpha, float delay) {
    return Played(DOCrossAlphaOnCreate(target, curve, startAlpha, endAlpha), duration, delay);
}

std::shared_ptr<AnimationUIMove> DOMoveCreate(engine::RectTransform& target,
                                              const engine::AnimationCurve& curve,
                                              engine::Vec2 startPos, engine::Vec2 endPos) {
    auto a = Made<AnimationUIMove>(curve, 0, 0);
    a->m_transform = engine::Ref<engine::RectTransform>(target);
    a->startPosition = startPos;
    a->endPosition = endPos;
    return a;
}

std::shared_ptr<AnimationUIMove> DOMove(engine::RectTransform& target,
                                        const engine::AnimationCurve& curve, float duration,
                                        engine::Vec2 startPos, engine::Vec2 endPos, float delay) {
    return Played(DOMoveCreate(target, curve, startPos, endPos), duration, delay);
}

std::shared_ptr<AnimationUIMovePath> DOMovePathCreat(engine::GameObject& target,
                                                     const engine::AnimationCurve& curve,
                                                     std::vector<engine::Vec2> path) {
    auto a = Made<AnimationUIMovePath>(curve, 0, 0);
    a->m_transform = engine::Ref<engine::GameObject>(target);
    a->paths = std::move(path);
    return a;
}

std::shared_ptr<AnimationUIMovePath> DOMovePath(engine::GameObject& target,
                                                const engine::AnimationCurve& curve, float duration,
                                                float delay, std::vector<engine::Vec2> path) {
    return Played(DOMovePathCreat(target, curve, std::move(path)), duration, delay);
}

std::shared_ptr<AnimationUIRotate> DORotateCreate(engine::GameObject& target,
                                                  const engine::AnimationCurve& curve,
                                                  engine::Vec3 endAngle) {
    // No start angle is asked for, because Play reads it from the target.
    auto a = Made<AnimationUIRotate>(curve, 0, 0);
    a->m_transform = engine::Ref<engine::GameObject>(target);
    a->endAngle = endAngle;
    return a;
}

std::shared_ptr<AnimationUIRotate> DORotate(engine::GameObject& target,
                                            const engine::AnimationCurve& curve, float duration,
                                            engine::Vec3 endAngle, float delay) {
    return Played(DORotateCreate(target, curve, endAngle), duration, delay);
}

std::shared_ptr<AnimationUIScale> DOScaleOnCreate(engine::GameObject& target,
                                                  const engine::AnimationCurve& curve,
                                                  engine::Vec3 startScale, engine::Vec3 endScale) {
    auto a = Made<AnimationUIScale>(curve, 0, 0);
    a->m_transform = engine::Ref<engine::GameObject>(target);
    a->startScale = startScale;
    a->endScale = endScale;
    return a;
}

std::shared_ptr<AnimationUIScale> DOScale(engine::GameObject& target,
                                          const engine::AnimationCurve& curve, float duration,
                                          engine::Vec3 startScale, engine::Vec3 endScale,
                                          float delay) {
    return Played(DOScaleOnCreate(target, curve, startScale, endScale), duration, delay);
}

std::shared_ptr<AnimationUIScaleXY> DOScaleXY(engine::GameObject& target,
                                              const engine::AnimationCurve& curve, float duration,
                                              float delay) {
    // There is no create-only form for this kind, so the times go straight in and it starts here.
    auto a = Made<AnimationUIScaleXY>(curve, duration, delay);
    a->m_transform = engine::Ref<engine::GameObject>(target);
    a->scale = target.transform().localScale();
    a->Play();
    return a;
}

std::shared_ptr<AnimationUIFloat> DOFloatOnCreate(const engine::AnimationCurve& curve,
                                                  float delay) {
    // Not started, and its duration is 0. Restart supplies a range and a duration in one call; the
    // 0 to 1 set here serves a plain Play.
    auto a = Made<AnimationUIFloat>(curve, 0, delay);
    a->startValue = 0;
    a->endValue = 1;
    return a;
}

std::shared_ptr<AnimationUIUpdate> DOAnimation(const engine::AnimationCurve& curve, float duration,
                                               float delay) {
    auto a = Made<AnimationUIUpdate>(curve, duration, delay);
    // It starts before the caller can attach onUpdate, which still misses nothing if done right
    // after the call, as the first step waits for the driver's Update. With a duration of 2 and a
    // delay of 0.5 the first value comes after about one second.
    a->Play();
    return a;
}

}  // namespace game
