// Where tweens end, how they get there (default ease, custom curves), delays and time modes.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine::test {
namespace {

// Checks the values tweens produce, both at their end and part way through. Each test starts
// tweens on a transform, a local variable or a small fake component, advances time with RunSeconds
// and reads the target back. Callbacks capture test locals by reference, so those locals have to
// outlive the updates that call them. Midway checks rely on a known curve, which is why most of
// them set an ease explicitly.
class TweenValuesTest : public TweenTest {};

TEST_F(TweenValuesTest, TransformTweensReachTheirEndValues) {
    struct Case {
        std::string name;
        std::function<Tween(Transform&)> make;
        std::function<Vec3(Transform&)> read;
        Vec3 expected;
    };
    // Each row pairs a tween factory with a reader for the property it changes, so one loop can
    // check them all. The expected values assume the setup in that loop: a child at its parent's
    // origin, with the parent at x = 10. DOMoveX relative therefore ends at 10 + 2.5 = 12.5.
    const std::vector<Case> cases = {
        {"DOMove",
         [](Transform& t) {
             return DOMove(t, {1, 2, 3}, 0.5f);
         },
         [](Transform& t) { return t.position(); },
         {1, 2, 3}},
        {"DOLocalMove",
         [](Transform& t) {
             return DOLocalMove(t, {1, 2, 3}, 0.5f);
         },
         [](Transform& t) { return t.position(); },
         {11, 2, 3}},  // under a parent at x=10
        {"DOMoveY keeps x and z",
         [](Transform& t) { return DOMoveY(t, -6, 0.5f); },
         [](Transform& t) { return t.position(); },
         {10, -6, 0}},
        {"DOLocalMoveZ",
         [](Transform& t) { return DOLocalMoveZ(t, 4, 0.5f); },
         [](Transform& t) { return t.localPosition(); },
         {0, 0, 4}},
        {"DOMoveX relative",
         [](Transform& t) { return DOMoveX(t, 2.5f, 0.5f).SetRelative(); },
         [](Transform& t) { return t.position(); },
         {12.5f, 0, 0}},
        {"DOScale uniform",
         [](Transform& t) { return DOScale(t, 1.3f, 0.5f); },
         [](Transform& t) { return t.localScale(); },
         {1.3f, 1.3f, 1.3f}},
        {"DOScale vector",
         [](Transform& t) {
             return DOScale(t, Vec3{13.5f, 0, 13.5f}, 0.5f);
         },
         [](Transform& t) { return t.localScale(); },
         {13.5f, 0, 13.5f}},
        {"DORotate",
         [](Transform& t) {
             // A yaw of 90 degrees turns the initial forward direction +z into +x.
             return DORotate(t, {0, 90, 0}, 0.5f);
         },
         [](Transform& t) { return t.forward(); },
         {1, 0, 0}},
        {"DOLocalRotate beyond 360",
         [](Transform& t) {
             // The tween turns through 450 degrees, one full turn and a quarter, and the angle
             // read back is 450 - 360 = 90.
             return DOLocalRotate(t, {0, 0, 450}, 0.5f, RotateMode::FastBeyond360);
         },
         [](Transform& t) { return t.localEulerAngles(); },
         {0, 0, 90}},
        {"DOJump lands on its end",
         [](Transform& t) {
             return DOJump(t, {12, 0, 5}, 2, 3, 0.5f);
         },
         [](Transform& t) { return t.position(); },
         {12, 0, 5}},
    };
    for (const Case& c : cases) {
        Transform& parent = MakeObject("parent", {10, 0, 0});
        Transform& t = MakeObject(c.name);
        // Passing false keeps the local pose instead of the world pose, so the child moves to
        // world x = 10. Rows that leave an axis alone depend on that.
        t.SetParent(&parent, false);
        int completions = 0;
        c.make(t).OnComplete([&] { ++completions; });
        RunSeconds(0.5);
        EXPECT_VEC3_NEAR(c.read(t), c.expected);
        EXPECT_EQ(completions, 1) << c.name;
        // The finished tween must also be gone from the manager, otherwise completed tweens would
        // pile up on their target.
        EXPECT_EQ(tweens.TweensOf(&t), 0) << c.name << ": auto-killed after completing";
    }
}

TEST_F(TweenValuesTest, ValueTweensOfEveryWidthReachTheirEnd) {
    float f = 0;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Vec4 v4{0, 0, 0, 0};
    Tween::To([&] { return f; }, [&](float x) { f = x; }, 5.0f, 1.0f);
    Tween::To([&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2{1, -1}, 1.0f);
    Tween::To([&] { return v3; }, [&](Vec3 x) { v3 = x; }, Vec3{1, 2, 3}, 1.0f);
    Tween::To([&] { return v4; }, [&](Vec4 x) { v4 = x; }, Vec4{1, 2, 3, 4}, 1.0f);
    RunSeconds(1.0);
    // These comparisons have no tolerance beyond float rounding, and the vector ones have none at
    // all, so the last update has to land on the end value itself and not merely close to it.
    EXPECT_FLOAT_EQ(f, 5.0f);
    EXPECT_EQ(v2, (Vec2{1, -1}));
    EXPECT_EQ(v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(v4, (Vec4{1, 2, 3, 4}));
}

TEST_F(TweenValuesTest, DefaultEaseIsOutQuadAndCanBeChangedForNewTweens) {
    float a = 0;
    float b = 0;
    Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f);
    // Changed after the first tween was made and before any time passes. The first one must still
    // use OutQuad, which shows that the default is taken when a tween is created and not when it
    // runs.
    tweens.defaultEase = Ease::Linear;
    Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f);
    RunSeconds(0.5);
    // OutQuad is 1 - (1 - t)^2, so t = 0.5 gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(a, 0.75f, kTolerance) << "OutQuad at half time";
    EXPECT_NEAR(b, 0.5f, kTolerance) << "Linear at half time";
}

TEST_F(TweenValuesTest, CustomCurveShapesTheTween) {
    float v = 0;
    // The curve stays at 0 for the first half and then rises linearly to 1. At 0.8 s it gives (0.8
    // - 0.5) / 0.5 = 0.6, which puts the value at 6 of 10.
    const AnimationCurve hold({{0, 0}, {0.5f, 0}, {1, 1}}, AnimationCurve::Interpolation::Linear);
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(hold);
    RunSeconds(0.5);
    EXPECT_NEAR(v, 0.0f, kTolerance);
    RunSeconds(0.3);
    EXPECT_NEAR(v, 6.0f, kTolerance);
}

TEST_F(TweenValuesTest, DelayHoldsTheStartAndOnStartUntilItEnds) {
    Transform& t = MakeObject("t");
    int starts = 0;
    DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    t.SetPosition({2, 0, 0});  // moved before the tween starts: the start is read after the delay
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(t.position().x, 2.0f);
    EXPECT_EQ(starts, 0);
    // One second in total: 0.5 s of delay and 0.5 s of movement. Had the start been read at
    // creation, the midpoint would be 5 and not 6.
    RunSeconds(0.5);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(t.position().x, 6.0f, 0.05f) << "half way from 2 to 10";
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(t.position().x, 10.0f);
}

TEST_F(TweenValuesTest, AtTimeScaleZeroGameTimeTweensStandStillRealTimeOnesGoOn) {
    float game = 0;
    float real = 0;
    Tween::To([&] { return game; }, [&](float x) { game = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    RunSeconds(0.2);
    engine.clock().SetTimeScale(0.0);
    RunSeconds(0.5);
    EXPECT_NEAR(game, 0.2f, kTolerance);
    EXPECT_NEAR(real, 0.7f, kTolerance);
    // Game time adds up to 0.2 + 0 + 0.1 * 2 = 0.4, while real time is 0.2 + 0.5 + 0.1 = 0.8. The
    // change of scale must reach tweens that are already running.
    engine.clock().SetTimeScale(2.0);
    RunSeconds(0.1);
    EXPECT_NEAR(game, 0.4f, kTolerance) << "game time runs double";
    EXPECT_NEAR(real, 0.8f, kTolerance);
}

TEST_F(TweenValuesTest, FromOverridesTheStartValue) {
    float v = 7;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
        .From(-1.0f)
        .SetEase(Ease::Linear);
    // Half way from -1 to 1 is 0. Starting from the variable's own 7 would give 4.
    RunSeconds(0.5);
    EXPECT_NEAR(v, 0.0f, kTolerance);
}

TEST_F(TweenValuesTest, ColourFadeAndAnchorTweensWorkOnAnyTypeWithTheAccessors) {
    GameObject& ui = engine.world().CreateObject("ui");
    FakeImage& image = ui.AddComponent<FakeImage>();
    FakeCanvasGroup& group = ui.AddComponent<FakeCanvasGroup>();
    FakeRect& rect = ui.AddComponent<FakeRect>();
    FakeMaterial material;
    image.SetColor({1, 0, 0, 1});
    DOColor(image, Vec4{0, 0, 1, 1}, 0.5f);
    DOFade(material, 0.0f, 0.5f);  // fades the colour's alpha only
    DOFade(group, 0.25f, 0.5f);
    DOAnchorPos(rect, Vec2{0, -460}, 0.5f);
    // Runs at the same time as the tween above and on the same rect. The expected result takes x =
    // 30 from this later tween and y = -460 from the earlier one, so this one must have the last
    // word on x and leave y alone.
    DOAnchorPosX(rect, 30.0f, 0.5f);
    RunSeconds(0.5);
    EXPECT_EQ(image.color(), (Vec4{0, 0, 1, 1}));
    EXPECT_EQ(material.value, (Vec4{1, 1, 1, 0}));
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
    EXPECT_EQ(rect.anchoredPosition(), (Vec2{30, -460}));
    EXPECT_EQ(tweens.TweensOf(&image), 0);
}

TEST_F(TweenValuesTest, PunchesAndShakesSwingAboutTheStartAndEndOnIt) {
    Transform& button = MakeObject("button");
    Transform& camera = MakeObject("camera", {0, 10, -10});
    float largestScale = 1.0f;
    float smallestScale = 1.0f;
    float farthest = 0.0f;
    // The extremes are collected on every update because the scale is back at 1 when the punch
    // ends, so a check at the end alone would miss the swing.
    DOPunchScale(button, Vec3(0.3f), 0.5f, 6, 0.5f).OnUpdate([&] {
        largestScale = std::max(largestScale, button.localScale().x);
        smallestScale = std::min(smallestScale, button.localScale().x);
    });
    DOShakePosition(camera, 0.5f, {1, 1, 0}, 12).OnUpdate([&] {
        const Vec3 offset = camera.localPosition() - Vec3{0, 10, -10};
        // Checked on every update: the offset on an axis may never exceed its strength of 1, and
        // the axis with zero strength must not move at all.
        EXPECT_LE(std::abs(offset.x), 1.0f);
        EXPECT_EQ(offset.z, 0.0f) << "no strength along z";
        farthest = std::max(farthest, glm::length(offset));
    });
    RunSeconds(0.5);
    EXPECT_GT(largestScale, 1.15f);
    EXPECT_LT(smallestScale, 1.0f) << "swings back past the start";
    // The backward swing is limited to strength times elasticity, 0.3 * 0.5 = 0.15, so the scale
    // has to stay above 0.85.
    EXPECT_GT(smallestScale, 1.0f - 0.3f * 0.5f) << "by no more than elasticity allows";
    EXPECT_GT(farthest, 0.2f);
    EXPECT_VEC3_NEAR(button.localScale(), {1, 1, 1});
    EXPECT_VEC3_NEAR(camera.localPosition(), {0, 10, -10});
}

}  // namespace
}  // namespace engine::test
