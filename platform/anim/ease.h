#pragma once
// Easing: the classic Penner set of curves over t in [0, 1], and keyframed curves for custom ones.
//
// Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Set by SetEase(AnimationCurve): the tween follows its curve.
    Custom,
};

// Shape parameters of Back (overshoot) and Elastic (amplitude, period as a fraction of the run).
struct EaseShape {
    static constexpr float kDefaultOvershoot = 1.70158f;
    float overshoot = kDefaultOvershoot;
    float amplitude = 1.0f;
    float period = 0.0f;  // 0: 0.3 for In/Out, 0.45 for InOut
};

// Value of `ease` at `t` (t is not clamped: callers pass 0..1). Custom reads as Linear here.
float EvaluateEase(Ease ease, float t, const EaseShape& shape = {});

// "OutBack" <-> Ease::OutBack; unknown names give nullopt.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

// A keyframed curve. Between keys it interpolates linearly or with cubic Hermite segments using
// each key's tangents; outside the first and last key it holds their values.
class AnimationCurve {
  public:
    enum class Interpolation { Linear, Cubic };
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    // Keys need not be sorted; they are sorted by time.
    explicit AnimationCurve(std::span<const Key> keys,
                            Interpolation interpolation = Interpolation::Cubic);
    AnimationCurve(std::initializer_list<Key> keys,
                   Interpolation interpolation = Interpolation::Cubic)
        : AnimationCurve(std::span<const Key>(keys.begin(), keys.size()), interpolation) {}

    // 0 -> 0 and 1 -> 1 with flat tangents at both ends (a smooth step).
    static AnimationCurve EaseInOut(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                                    float valueEnd = 1);
    static AnimationCurve Straight(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                                   float valueEnd = 1);

    float Evaluate(float time) const;
    void AddKey(Key key);
    std::span<const Key> keys() const { return keys_; }
    Interpolation interpolation() const { return interpolation_; }

  private:
    std::vector<Key> keys_;
    Interpolation interpolation_ = Interpolation::Cubic;
};

}  // namespace engine
