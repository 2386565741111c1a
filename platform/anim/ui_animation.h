#pragma once
// TweenAnimation: a component that plays a list of tween steps configured in data, forwards to
// show a form or popup and backwards to hide it.
//
// Steps run side by side, each starting after its own delay. Move, scale and rotate act on the
// component's own transform (local values); anchorMove and fade act on the UI targets bound with
// BindRect / BindFade (a step whose target is not bound is skipped with a warning). A relative
// step's from/to are offsets from the value the property had when the animation was first
// played (or rebuilt).

#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/ease.h"
#include "platform/anim/tween.h"
#include "platform/anim/tween_targets.h"
#include "platform/core/behaviour.h"

namespace engine {

enum class TweenStepKind { Move, AnchorMove, Scale, Rotate, Fade };

struct TweenStep {
    TweenStepKind kind = TweenStepKind::Move;
    Vec4 from{0.0f};  // x for fade, xy for anchorMove, xyz for the rest
    Vec4 to{0.0f};
    float duration = 0.3f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool relative = false;
};

class TweenAnimation : public Behaviour {
  public:
    // --- configuration
    std::vector<TweenStep> steps;
    bool autoPlay = true;          // restart forwards whenever the component is enabled
    bool ignoreTimeScale = false;  // real time: keeps playing at time scale 0
    int loops = 1;                 // -1: forever
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;      // a forward play reached the end
    std::function<void()> onStepComplete;  // each loop's end, forwards or backwards
    std::function<void()> onRewound;       // a backward play reached the start

    // Reads the configuration from a JSON object (see docs/tweens.md for the keys). A malformed
    // object is reported and leaves the configuration as it was; returns whether it was taken.
    bool LoadFromJson(const nlohmann::json& config);
    bool LoadFromJsonText(std::string_view text);

    // --- UI targets for anchorMove and fade steps
    template <typename T>
    requires HasAnchoredPosition<T>
    void BindRect(T& rect) {
        T* p = &rect;
        BindAnchor([p] { return Vec2(p->anchoredPosition()); },
                   [p](Vec2 v) { p->SetAnchoredPosition(v); }, LinkOf(rect));
    }
    template <typename T>
    requires(HasAlpha<T> || HasColor<T>) void BindFade(T& target) {
        T* p = &target;
        if constexpr (HasAlpha<T>) {
            BindAlpha([p] { return static_cast<float>(p->alpha()); },
                      [p](float a) { p->SetAlpha(a); }, LinkOf(target));
        } else {
            BindAlpha([p] { return static_cast<float>(Vec4(p->color()).a); },
                      [p](float a) {
                          Vec4 c = p->color();
                          c.a = a;
                          p->SetColor(c);
                      },
                      LinkOf(target));
        }
    }
    void BindAnchor(std::function<Vec2()> get, std::function<void(Vec2)> set, ObjectId link = {});
    void BindAlpha(std::function<float()> get, std::function<void(float)> set, ObjectId link = {});

    // --- playback
    // Plays towards the end from where it is; from the start, every step jumps to its `from`.
    void PlayForward();
    // Plays back towards the start from where it is (from the end if it never played).
    void PlayBackward();
    // From the start, forwards.
    void Restart();
    void Pause();
    // Jumps to the end (forwards) without playing.
    void Complete();
    bool IsPlaying() const { return sequence_.IsPlaying(); }
    float Duration() const;
    float Elapsed() const { return sequence_.Elapsed(); }
    // Makes the tweens again from the current steps (call after changing `steps` or a binding).
    void Rebuild();

    // --- lifecycle
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    template <typename T>
    static ObjectId LinkOf(T& target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target.Id();
        } else {
            return ObjectId{};
        }
    }
    bool EnsureBuilt();
    bool AtStart() const;
    void JumpToStart();
    Vec4 Read(TweenStepKind kind) const;
    void Write(TweenStepKind kind, Vec4 value);
    Vec4 Value(std::size_t step, Vec4 v) const;

    struct Accessor {
        std::function<Vec4()> get;
        std::function<void(Vec4)> set;
        ObjectId link{};
        bool bound() const { return get && set && (!link || ObjectRegistry::IsAlive(link)); }
    };
    Accessor anchor_;
    Accessor alpha_;
    Sequence sequence_;
    std::vector<Vec4> bases_;  // per step: the property's value when built (relative steps)
    bool built_ = false;
    bool played_ = false;  // PlayBackward on a never-played animation starts from the end
    bool silent_ = false;  // jumps made by the component itself fire no onComplete
};

}  // namespace engine
