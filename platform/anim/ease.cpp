/*
 * Evaluates easing curves as pure functions of t, and interpolates curves built from keys.
 * EvaluateEase switches on the requested curve: power, elastic and bounce cases go to the helpers
 * in the unnamed namespace, the rest are written out in place. The Out helpers for powers and
 * elastic are the In forms turned half about the middle of the unit square. One name table serves
 * the lookups in both directions. AnimationCurve keeps its keys sorted by time, from the
 * constructor through AddKey, and the binary search in Evaluate depends on that order.
 */
#include "platform/anim/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;

// Four parabolas of equal steepness, each touching 1 where it meets the next. Because n equals d *
// d, the first reaches 1 at t = 1 / d. The later ones are centred on 1.5 / d, 2.25 / d and 2.625 /
// d, and their added constants are the heights of their lowest points, so changing one number
// alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Measures t from the middle of this arc: t = 0.5 becomes about -0.0455, and the result is
        // 0.0156 + 0.75 = 0.7656.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic after Penner: amplitude below 1 is raised to 1, which keeps the ends at 0 and 1.
float InElastic(float t, float amplitude, float period) {
    // The ends are returned directly because the formula does not reach 0 at the start: with
    // amplitude 1 and period 0.3 it gives about -0.0005 there.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float a = amplitude;
    float s;
    // The phase shift s makes a * sin(2 * pi * s / period) equal 1, so the curve arrives at 1. For
    // an amplitude of 1 that is a quarter period; below 1, asin(1 / a) would have no real value.
    if (a < 1.0f) {
        a = 1.0f;
        s = period / 4.0f;
    } else {
        // With a = 2, asin(0.5) is pi / 6 and s is period / 12.
        s = period / (2.0f * kPi) * std::asin(1.0f / a);
    }
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period));
}

float OutElastic(float t, float amplitude, float period) {
    return 1.0f - InElastic(1.0f - t, amplitude, period);
}

// Plain repeated multiplication; an n of 0 or less gives 1.
float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// Squeezes the In form into the first half and its mirror image into the second, meeting at 0.5.
// With n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

// The count is written by hand, so a new Ease needs both a row and a larger count. Too many rows
// fail to compile, but a count left too large adds rows that pair Linear with an empty name.
constexpr std::array<std::pair<Ease, std::string_view>, 32> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
    {Ease::Custom, "Custom"},
}};

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseShape& shape) {
    const float s = shape.overshoot;
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // Pinned at the start, since 2^-10 is about 0.001 and not 0. OutExpo has the same gap
            // at its other end and pins 1 there.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            // Both halves give 0.5 at t = 0.5, where the exponent is 0.
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            // The max keeps a t slightly above 1 from putting a negative number under the root,
            // which would yield NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)))
                            : 0.5f * (std::sqrt(std::max(
                                          0.0f, 1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f))) +
                                      1.0f);
        case Ease::InElastic:
            // A period of 0 or less selects the default; the helper divides by it, so 0 must not
            // get through.
            return InElastic(t, shape.amplitude, shape.period > 0 ? shape.period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, shape.amplitude, shape.period > 0 ? shape.period : 0.3f);
        case Ease::InOutElastic: {
            // Each half runs over 2t, so a period of 0.45 covers 0.225 of the whole run.
            const float p = shape.period > 0 ? shape.period : 0.45f;
            return t < 0.5f ? 0.5f * InElastic(2.0f * t, shape.amplitude, p)
                            : 0.5f + 0.5f * OutElastic(2.0f * t - 1.0f, shape.amplitude, p);
        }
        case Ease::InBack:
            // Negative until t = s / (s + 1), then rises to 1 whatever s is. The default overshoot
            // dips to about -0.1 near t = 0.42.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would also shrink the overshoot, so s is enlarged
            // first. The default 1.70158 becomes about 2.595, and the halved curve again dips to
            // about -0.1.
            const float k = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((k + 1.0f) * u - k));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value that is no enumerator. The switch has no default, so compilers that
    // check switches can report a missing case.
    return t;
}

// The match is exact, including case.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [ease, text] : kNames) {
        if (text == name) return ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, text] : kNames) {
        if (e == ease) return text;
    }
    // A value without a row is named Linear, in line with EvaluateEase returning t for it.
    return "Linear";
}

// --- AnimationCurve

AnimationCurve::AnimationCurve(std::span<const Key> keys, Interpolation interpolation)
    : keys_(keys.begin(), keys.end()), interpolation_(interpolation) {
    // A stable sort keeps keys of equal time in the order given. Two such keys between the ends
    // make a step: the curve approaches the first one's value and continues from the last one's.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    // With both tangents 0, Evaluate reduces to start + (end - start) * (3u^2 - 2u^3); a quarter
    // of the way along, the factor is 0.15625.
    return AnimationCurve({Key{timeStart, valueStart, 0, 0}, Key{timeEnd, valueEnd, 0, 0}},
                          Interpolation::Cubic);
}

AnimationCurve AnimationCurve::Straight(float timeStart, float valueStart, float timeEnd,
                                        float valueEnd) {
    return AnimationCurve({Key{timeStart, valueStart}, Key{timeEnd, valueEnd}},
                          Interpolation::Linear);
}

void AnimationCurve::AddKey(Key key) {
    // Inserts behind any keys of the same time, as the constructor's stable sort would, so the
    // order holds without sorting again.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float time, const Key& k) { return time < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // These two checks must come before the search: for a time strictly between the first and last
    // keys, the search finds a key with a neighbour before it, so both dereferences below are
    // valid.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    // The search leaves a.time <= time < b.time, so this only guards the division.
    if (span <= 0.0f) return b.value;
    const float u = (time - a.time) / span;
    if (interpolation_ == Interpolation::Linear) return a.value + (b.value - a.value) * u;
    // Cubic Hermite: tangents are slopes in value per unit of time, so scale them by the span.
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Halfway, the four weights are 0.5, 0.125, 0.5 and -0.125. Going from 0 to 1 over a span of 2
    // with an out tangent of 1 and an in tangent of 0 gives 0.125 * 2 + 0.5 = 0.75.
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
