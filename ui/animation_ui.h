#pragma once
// The interface toolkit's own small animation system, apart from the tweening library: an
// animation maps the time since it started, through a curve, onto one property of an element
// (opacity, anchored position, position along a Bezier path, rotation, scale, or a number handed
// to a callback). One run-long driver, AnimationUIManager, steps every playing animation once a
// frame on game time.
//
//   auto fade = DOCrossAlpha(group, PresetCurves::InEase(), 0.5f, 1.0f, 0.0f);
//   fade->onComplete([] { ... });
//
// Animations are shared objects: the driver keeps a playing one alive until it stops, and a
// caller may keep it too to stop, replay or step it by hand.

#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/ease.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class World;
}  // namespace engine

namespace game {

class AnimationUIBase : public std::enable_shared_from_this<AnimationUIBase> {
  public:
    virtual ~AnimationUIBase() = default;

    float elapsedTime = 0;  // -delay at the start, 1 at the end of a pass
    float duration = 0;     // seconds of one pass
    float delay = 0;        // wait before the first pass, in units of `duration`
    engine::AnimationCurve curve = engine::AnimationCurve::Straight();
    std::function<void()> completeAction;
    bool isCompleted = false;
    int loop = 0;  // extra passes: 0 none, n more, negative endless

    AnimationUIBase& SetDuration(float d) {
        duration = d;
        return *this;
    }
    AnimationUIBase& SetDelay(float d) {
        delay = d;
        return *this;
    }
    AnimationUIBase& SetLoop(int n) {
        loop = n;
        return *this;
    }
    AnimationUIBase& onComplete(std::function<void()> action) {
        completeAction = std::move(action);
        return *this;
    }

    // Starts (or restarts) the animation; playing twice keeps one step in the driver.
    virtual AnimationUIBase& Play();
    AnimationUIBase& Stop();
    // Applies curve(t) at once, outside the driver.
    void UpdateManual(float t) { UpdateAnimationMethod(curve.Evaluate(t)); }
    // The per-frame step, run by the driver with the frame's game time.
    void UpdateOnBehaviour(float deltaTime);
    bool IsPlaying() const;

  protected:
    // Applies one evaluated value.
    virtual void UpdateAnimationMethod(float value) = 0;
    // False once the object the animation acts on is gone: the animation stops itself.
    virtual bool TargetAlive() const { return true; }
};

// alpha = start + (end - start) * v on a canvas group.
class AnimationUICrossAlpha : public AnimationUIBase {
  public:
    engine::Ref<engine::CanvasGroup> grpCanvas;
    float startAlpha = 0, endAlpha = 1;
    AnimationUIBase& Play() override;

  protected:
    void UpdateAnimationMethod(float value) override;
    bool TargetAlive() const override { return static_cast<bool>(grpCanvas); }
};

// anchored position = start + (end - start) * v.
class AnimationUIMove : public AnimationUIBase {
  public:
    engine::Ref<engine::RectTransform> m_transform;
    engine::Vec2 startPosition{0, 0}, endPosition{0, 0};
    AnimationUIBase& Play() override;

  protected:
    void UpdateAnimationMethod(float value) override;
    bool TargetAlive() const override { return static_cast<bool>(m_transform); }
};

// World position = the Bezier point of `paths` at v; playing puts the object at paths[0].
class AnimationUIMovePath : public AnimationUIBase {
  public:
    engine::Ref<engine::GameObject> m_transform;
    std::vector<engine::Vec2> paths;
    AnimationUIBase& Play() override;

  protected:
    void UpdateAnimationMethod(float value) override;
    bool TargetAlive() const override { return static_cast<bool>(m_transform); }
};

// rotation = Euler(start + (end - start) * v); the start is the object's rotation at Play.
class AnimationUIRotate : public AnimationUIBase {
  public:
    engine::Ref<engine::GameObject> m_transform;
    engine::Vec3 startAngle{0, 0, 0}, endAngle{0, 0, 0};
    AnimationUIBase& Play() override;

  protected:
    void UpdateAnimationMethod(float value) override;
    bool TargetAlive() const override { return static_cast<bool>(m_transform); }
};

// local scale = start + (end - start) * v.
class AnimationUIScale : public AnimationUIBase {
  public:
    engine::Ref<engine::GameObject> m_transform;
    engine::Vec3 startScale{0, 0, 0}, endScale{1, 1, 1};
    AnimationUIBase& Play() override;

  protected:
    void UpdateAnimationMethod(float value) override;
    bool TargetAlive() const override { return static_cast<bool>(m_transform); }
};

// local scale = (v, 2 - v, z unchanged): a squash and stretch around 1.
class AnimationUIScaleXY : public AnimationUIBase {
  public:
    engine::Ref<engine::GameObject> m_transform;
    engine::Vec3 scale{1, 1, 1};  // the scale when the animation was made
    engine::Vec3 defScale{1, 1, 1};

  protected:
    void UpdateAnimationMethod(float value) override;
    bool TargetAlive() const override { return static_cast<bool>(m_transform); }
};

// Hands start + (end - start) * v to `updateAction`.
class AnimationUIFloat : public AnimationUIBase {
  public:
    float startValue = 0, endValue = 1;
    std::function<void(float)> updateAction;
    AnimationUIFloat& onUpdate(std::function<void(float)> action) {
        updateAction = std::move(action);
        return *this;
    }
    // Stops, takes the three values and plays again.
    AnimationUIFloat& Restart(float start, float end, float seconds);

  protected:
    void UpdateAnimationMethod(float value) override;
};

// Hands the curve's value itself to `updateAction`.
class AnimationUIUpdate : public AnimationUIBase {
  public:
    std::function<void(float)> updateAction;
    AnimationUIUpdate& onUpdate(std::function<void(float)> action) {
        updateAction = std::move(action);
        return *this;
    }

  protected:
    void UpdateAnimationMethod(float value) override;
};

// The run-long driver: an object named "AnimationUIManager" kept across scene loads, made on
// first use, stepping every playing animation once a frame.
class AnimationUIManager : public engine::Behaviour {
  public:
    static inline engine::Ref<AnimationUIManager> instance;
    // The driver of the current world, made when there is none.
    static AnimationUIManager& Instance();

    void Add(std::shared_ptr<AnimationUIBase> animation);
    void Remove(const AnimationUIBase* animation);
    bool Contains(const AnimationUIBase* animation) const;
    std::size_t PlayingCount() const { return playing_.size(); }

    void Update() override;
    void OnDestroy() override;

  private:
    std::vector<std::shared_ptr<AnimationUIBase>> playing_;
    std::vector<std::shared_ptr<AnimationUIBase>> stepping_;  // this frame's copy, kept to reuse
};

// Creation shortcuts. The forms that take a duration create and play; the "OnCreate"/"Create"
// forms only create (duration and delay 0).
std::shared_ptr<AnimationUICrossAlpha> DOCrossAlpha(engine::CanvasGroup& target,
                                                    const engine::AnimationCurve& curve,
                                                    float duration, float startAlpha,
                                                    float endAlpha, float delay = 0);
std::shared_ptr<AnimationUIMove> DOMove(engine::RectTransform& target,
                                        const engine::AnimationCurve& curve, float duration,
                                        engine::Vec2 startPos, engine::Vec2 endPos,
                                        float delay = 0);
std::shared_ptr<AnimationUIMovePath> DOMovePath(engine::GameObject& target,
                                                const engine::AnimationCurve& curve, float duration,
                                                float delay, std::vector<engine::Vec2> path);
std::shared_ptr<AnimationUIRotate> DORotate(engine::GameObject& target,
                                            const engine::AnimationCurve& curve, float duration,
                                            engine::Vec3 endAngle, float delay = 0);
std::shared_ptr<AnimationUIScale> DOScale(engine::GameObject& target,
                                          const engine::AnimationCurve& curve, float duration,
                                          engine::Vec3 startScale, engine::Vec3 endScale,
                                          float delay = 0);
std::shared_ptr<AnimationUIScaleXY> DOScaleXY(engine::GameObject& target,
                                              const engine::AnimationCurve& curve, float duration,
                                              float delay = 0);
std::shared_ptr<AnimationUICrossAlpha> DOCrossAlphaOnCreate(engine::CanvasGroup& target,
                                                            const engine::AnimationCurve& curve,
                                                            float startAlpha, float endAlpha);
std::shared_ptr<AnimationUIMove> DOMoveCreate(engine::RectTransform& target,
                                              const engine::AnimationCurve& curve,
                                              engine::Vec2 startPos, engine::Vec2 endPos);
std::shared_ptr<AnimationUIMovePath> DOMovePathCreat(engine::GameObject& target,
                                                     const engine::AnimationCurve& curve,
                                                     std::vector<engine::Vec2> path);
std::shared_ptr<AnimationUIRotate> DORotateCreate(engine::GameObject& target,
                                                  const engine::AnimationCurve& curve,
                                                  engine::Vec3 endAngle);
std::shared_ptr<AnimationUIScale> DOScaleOnCreate(engine::GameObject& target,
                                                  const engine::AnimationCurve& curve,
                                                  engine::Vec3 startScale, engine::Vec3 endScale);
std::shared_ptr<AnimationUIFloat> DOFloatOnCreate(const engine::AnimationCurve& curve,
                                                  float delay = 0);
std::shared_ptr<AnimationUIUpdate> DOAnimation(const engine::AnimationCurve& curve, float duration,
                                               float delay = 0);

}  // namespace game
