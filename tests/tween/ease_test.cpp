/*
 * Checks the easing curves and the keyframe curve as pure functions, with no engine, clock or
 * tween involved. Some eases are compared with formulas written here independently, and a wider
 * loop then checks the end points and the name lookup. Further tests rely on properties such as
 * symmetry and overshoot, which need no formula. AnimationCurve is built from explicit keys and
 * sampled between, and in one test beyond, them. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/anim/ease.h"

namespace engine::test {
namespace {

// Reference curves written in the textbook form (not the library's), to check it against.
constexpr double kC1 = 1.70158;
// The difference kC3 - kC1 must be exactly 1, because InBack at t = 1 is kC3 - kC1 and has to land
// on 1.
constexpr double kC3 = kC1 + 1.0;

// Four parabolas of equal steepness, joined where they touch 1. Since n is d squared, the first
// arc reaches 1 at t = 1/d, and the later ones dip to 0.75, 0.9375 and 0.984375. At t = 1 the last
// arc adds 0.015625 to 0.984375, giving 1.
double RefOutBounce(double t) {
    const double n = 7.5625;
    const double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

struct EaseCase {
    Ease ease;
    std::function<double(double)> reference;
};

TEST(EaseTest, MatchesReferenceCurvesAtFixedPoints) {
    const std::vector<EaseCase> cases = {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InQuad, [](double t) { return t * t; }},
        {Ease::OutQuad, [](double t) { return t * (2 - t); }},
        {Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }},
        {Ease::OutBack,
         [](double t) { return 1 + kC3 * std::pow(t - 1, 3) + kC1 * std::pow(t - 1, 2); }},
        {Ease::InBack, [](double t) { return kC3 * t * t * t - kC1 * t * t; }},
        {Ease::OutBounce, RefOutBounce},
    };
    for (const EaseCase& c : cases) {
        // These points are exact in binary, so the cast to float adds no error of its own to the
        // comparison.
        for (double t : {0.0, 0.25, 0.5, 1.0}) {
            EXPECT_NEAR(EvaluateEase(c.ease, static_cast<float>(t)), c.reference(t), 1e-5)
                << EaseName(c.ease) << " at t=" << t;
        }
    }
    // Two anchors that do not depend on the reference formulas above.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0.25f), 0.0625f);
    // 0.25 lies below 1/2.75, so the first arc applies: 7.5625 * 0.0625 = 0.47265625.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBounce, 0.25f), 0.47265625f);
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
    // Walks the enum by number from 0 through InOutBounce, so a curve whose value is higher is not
    // visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-4f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-4f) << EaseName(ease);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    // An unknown name gives an empty optional, not a fallback curve.
    EXPECT_FALSE(EaseFromName("OutWobble").has_value());
}

TEST(EaseTest, InOutCurvesAreSymmetricAndBackOvershoots) {
    for (Ease ease : {Ease::InOutSine, Ease::InOutCubic, Ease::InOutQuint, Ease::InOutExpo,
                      Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce}) {
        EXPECT_NEAR(EvaluateEase(ease, 0.5f), 0.5f, 1e-4f) << EaseName(ease);
        // Point symmetry about the middle means f(t) + f(1 - t) = 1, which also forces f(0.5) to
        // be 0.5.
        EXPECT_NEAR(EvaluateEase(ease, 0.2f) + EvaluateEase(ease, 0.8f), 1.0f, 1e-4f)
            << EaseName(ease);
    }
    // By the reference formula InBack gives about -0.046 here, and OutBack mirrors it at about
    // 1.046.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f, EaseShape{3.0f}), EvaluateEase(Ease::OutBack, 0.8f))
        << "a larger overshoot goes further past the end";
}

TEST(AnimationCurveTest, LinearAndCubicInterpolationHoldOutsideTheKeys) {
    const AnimationCurve straight({{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 0.0f}},
                                  AnimationCurve::Interpolation::Linear);
    EXPECT_FLOAT_EQ(straight.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(straight.Evaluate(1.5f), 1.0f);
    // Outside the keys the nearest end value holds; extending the end segments would give -2 at
    // both points.
    EXPECT_FLOAT_EQ(straight.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(straight.Evaluate(3.0f), 0.0f);

    // Flat tangents at both ends give the smooth step 3t^2 - 2t^3.
    const AnimationCurve smooth = AnimationCurve::EaseInOut();
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        EXPECT_NEAR(smooth.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-5f) << t;
    }
    // Tangents are slopes: a unit slope at both ends of a 0..1 straight segment is a line.
    const AnimationCurve sloped({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(sloped.Evaluate(0.3f), 0.3f, 1e-5f);
}

TEST(AnimationCurveTest, KeysAreSortedWhateverTheOrderGiven) {
    AnimationCurve curve({{1.0f, 10.0f}, {0.0f, 0.0f}}, AnimationCurve::Interpolation::Linear);
    curve.AddKey({0.5f, 1.0f});
    // The added key must land between the other two: 0.25 is then half way from 0 to 1. Without it
    // the line from 0 to 10 would give 2.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 5.5f);
}

}  // namespace
}  // namespace engine::test
