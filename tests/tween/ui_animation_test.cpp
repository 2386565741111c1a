// TweenAnimation: data-configured steps played forwards and backwards.

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/anim/ui_animation.h"
#include "platform/core/log.h"
#include "tests/tween/tween_fixture.h"

namespace engine::test {
namespace {

// Plays animations described as lists of steps on one form object and checks their state at points
// on the timeline. The fixture owns the form, its fade target and the completion and rewind
// counters, which the component's callbacks increase. Most tests either use the ready-made
// slide-in or add a component of their own, then drive it with PlayForward, PlayBackward or
// auto-play and step time. The configuration tests load JSON and inspect the resulting fields
// without playing anything.
class TweenAnimationTest : public TweenTest {
  protected:
    GameObject& form = engine.world().CreateObject("form");
    FakeCanvasGroup& group = form.AddComponent<FakeCanvasGroup>();
    int completions = 0;
    int rewinds = 0;

    // A slide-in from below with a fade that starts a little later.
    TweenAnimation& MakeSlideIn(bool autoPlay = false) {
        // The batch stays open until this function returns, so autoPlay, the steps and the
        // bindings are all set before it closes. The auto-play test relies on this: it expects the
        // animation to be running as soon as it gets the reference.
        World::AwakeBatch batch(engine.world());
        auto& anim = form.AddComponent<TweenAnimation>();
        anim.autoPlay = autoPlay;
        // Each step lists kind, from, to, duration, delay and ease. The slide covers 0 to 0.4 s
        // and the fade 0.1 to 0.3 s. A fade takes its alpha from the first component.
        anim.steps = {
            {TweenStepKind::Move, {0, -960, 0, 0}, {0, 0, 0, 0}, 0.4f, 0.0f, Ease::OutBack},
            {TweenStepKind::Fade, {0, 0, 0, 0}, {1, 0, 0, 0}, 0.2f, 0.1f, Ease::Linear},
        };
        anim.BindFade(group);
        anim.onComplete = [this] { ++completions; };
        anim.onRewound = [this] { ++rewinds; };
        return anim;
    }
};

TEST_F(TweenAnimationTest, PlaysForwardToShowAndBackwardToTheStartToHide) {
    TweenAnimation& anim = MakeSlideIn();
    // The total is the latest step end, max(0.4, 0.1 + 0.2) = 0.4, and not the sum of the steps.
    EXPECT_FLOAT_EQ(anim.Duration(), 0.4f);
    anim.PlayForward();
    EXPECT_VEC3_NEAR(form.transform().localPosition(), {0, -960, 0});
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f) << "every step jumps to its start at once";
    RunSeconds(0.2);
    EXPECT_GT(form.transform().localPosition().y, -960.0f);
    // The fade has run for 0.2 - 0.1 = 0.1 s of its 0.2 s, and its linear ease makes that exactly
    // half.
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-3f);
    RunSeconds(0.2);
    EXPECT_VEC3_NEAR(form.transform().localPosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(anim.IsPlaying());

    anim.PlayBackward();
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f) << "the fade ends at 0.3 s, so it waits";
    // OutBack overshoots its target, so the form can be on either side of zero here. That is why
    // the distance is compared and not the sign.
    EXPECT_GT(std::abs(form.transform().localPosition().y), 1.0f) << "while the slide runs back";
    RunSeconds(0.1);
    // After 0.2 s backwards the timeline stands at 0.4 - 0.2 = 0.2 s, the same point that gave
    // half alpha on the way forward.
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-3f);
    RunSeconds(0.2);
    EXPECT_VEC3_NEAR(form.transform().localPosition(), {0, -960, 0});
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(rewinds, 1);
    // Reaching the start counts as a rewind only, so the completion count must not change.
    EXPECT_EQ(completions, 1);

    anim.PlayForward();
    RunSeconds(0.4);
    EXPECT_EQ(completions, 2) << "replayable";
}

TEST_F(TweenAnimationTest, HidingANeverShownFormStartsFromTheShownState) {
    TweenAnimation& anim = MakeSlideIn();
    // Nothing has been played yet, so the animation first has to jump to its end, the shown state,
    // to have something to run back from.
    anim.PlayBackward();
    EXPECT_VEC3_NEAR(form.transform().localPosition(), {0, 0, 0});
    EXPECT_EQ(completions, 0) << "the jump to the end is not a completion";
    RunSeconds(0.4);
    EXPECT_VEC3_NEAR(form.transform().localPosition(), {0, -960, 0});
    EXPECT_EQ(rewinds, 1);
}

TEST_F(TweenAnimationTest, AutoPlayRestartsOnEveryEnable) {
    TweenAnimation& anim = MakeSlideIn(true);
    EXPECT_TRUE(anim.IsPlaying());
    RunSeconds(0.4);
    EXPECT_EQ(completions, 1);
    // Switching the object off and on again must put the slide back at its start, not leave it at
    // the end it had reached.
    form.SetActive(false);
    form.SetActive(true);
    EXPECT_VEC3_NEAR(form.transform().localPosition(), {0, -960, 0});
    RunSeconds(0.4);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenAnimationTest, RealTimeCountdownStepsAtTimeScaleZero) {
    int ticks = 0;
    World::AwakeBatch batch(engine.world());
    auto& countdown = form.AddComponent<TweenAnimation>();
    countdown.autoPlay = false;
    countdown.ignoreTimeScale = true;
    countdown.loops = 3;
    countdown.steps = {{TweenStepKind::Scale, {1.5f, 1.5f, 1.5f, 0}, {1, 1, 1, 0}, 1.0f}};
    countdown.onStepComplete = [&] { ++ticks; };
    engine.clock().SetTimeScale(0.0);
    countdown.PlayForward();
    // Three loops of 1 s each: 2.5 s finishes two of them, and the next half second finishes the
    // third. Time scale is zero throughout, so only real time can drive the ticks.
    RunSeconds(2.5);
    EXPECT_EQ(ticks, 2);
    RunSeconds(0.5);
    EXPECT_EQ(ticks, 3);
    EXPECT_VEC3_NEAR(form.transform().localScale(), {1, 1, 1});
}

TEST_F(TweenAnimationTest, RelativeStepsAreOffsetsFromWhereTheObjectWas) {
    form.transform().SetLocalPosition({5, 5, 0});
    World::AwakeBatch batch(engine.world());
    auto& anim = form.AddComponent<TweenAnimation>();
    anim.autoPlay = false;
    // The trailing true marks the step as relative, so both ends are offsets from (5, 5, 0): the
    // move runs from y = 5 to y = 105.
    anim.steps = {
        {TweenStepKind::Move, {0, 0, 0, 0}, {0, 100, 0, 0}, 0.5f, 0.0f, Ease::Linear, true}};
    anim.PlayForward();
    RunSeconds(0.5);
    EXPECT_VEC3_NEAR(form.transform().localPosition(), {5, 105, 0});
}

TEST_F(TweenAnimationTest, LoadsItsConfigurationFromJson) {
    World::AwakeBatch batch(engine.world());
    auto& anim = form.AddComponent<TweenAnimation>();
    // A single number fills all four components, so 1.3 becomes (1.3, 1.3, 1.3, 1.3). An array
    // sets only the components it lists, so the w of [0, 0, 90] stays 0.
    const bool loaded = anim.LoadFromJson(nlohmann::json::parse(R"({
        "autoPlay": false, "ignoreTimeScale": true, "loops": 2, "loopType": "Yoyo",
        "steps": [
            {"kind": "scale", "from": 0, "to": 1.3, "duration": 0.5, "ease": "OutBack"},
            {"kind": "rotate", "to": [0, 0, 90], "delay": 0.25, "relative": true},
            {"kind": "fade"}
        ]})"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(anim.autoPlay);
    EXPECT_TRUE(anim.ignoreTimeScale);
    EXPECT_EQ(anim.loops, 2);
    EXPECT_EQ(anim.loopType, LoopType::Yoyo);
    ASSERT_EQ(anim.steps.size(), 3u);
    EXPECT_EQ(anim.steps[0].kind, TweenStepKind::Scale);
    EXPECT_EQ(anim.steps[0].from, Vec4(0.0f));
    EXPECT_EQ(anim.steps[0].to, Vec4(1.3f));
    EXPECT_EQ(anim.steps[0].ease, Ease::OutBack);
    EXPECT_EQ(anim.steps[1].kind, TweenStepKind::Rotate);
    EXPECT_EQ(anim.steps[1].to, (Vec4{0, 0, 90, 0}));
    EXPECT_FLOAT_EQ(anim.steps[1].delay, 0.25f);
    EXPECT_TRUE(anim.steps[1].relative);
    EXPECT_EQ(anim.steps[2].kind, TweenStepKind::Fade);
    EXPECT_EQ(anim.steps[2].from.x, 1.0f) << "a fade with no values keeps full alpha";
}

TEST_F(TweenAnimationTest, BadConfigurationIsReportedAndTheOldOneKept) {
    TweenAnimation& anim = MakeSlideIn();
    const struct {
        const char* text;
        const char* complaint;
    } cases[] = {
        {R"({"steps": [{"kind": "wobble"}]})", "unknown step kind"},
        {R"({"steps": [{"kind": "move", "ease": "OutWobble"}]})", "unknown ease"},
        {R"({"steps": [{"kind": "move", "from": [1, 2, 3, 4, 5]}]})", "1 to 4 numbers"},
        {R"({"loops": "many"})", "must be a number"},
        {R"({"steps": {"kind": "move"}})", "must be an array"},
        {R"([1, 2])", "must be an object"},
        {R"({"steps": [)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a complaint logged for an earlier text cannot
        // satisfy this one.
        Log::Capture capture;
        EXPECT_FALSE(anim.LoadFromJsonText(c.text)) << c.text;
        EXPECT_TRUE(capture.Contains(c.complaint)) << c.text;
        // Still the two slide-in steps: a rejected text must not leave the list empty or half
        // replaced.
        EXPECT_EQ(anim.steps.size(), 2u);
    }
}

TEST_F(TweenAnimationTest, AStepWithoutItsTargetIsSkippedWithAWarning) {
    Log::Capture capture;
    World::AwakeBatch batch(engine.world());
    auto& anim = form.AddComponent<TweenAnimation>();
    anim.autoPlay = false;
    // No rect is bound, so the first step cannot run. The scale step after it must still play to
    // its end.
    anim.steps = {{TweenStepKind::AnchorMove, {0, 0, 0, 0}, {0, 100, 0, 0}, 0.2f},
                  {TweenStepKind::Scale, {1, 1, 1, 0}, {2, 2, 2, 0}, 0.2f}};
    anim.PlayForward();
    RunSeconds(0.2);
    EXPECT_TRUE(capture.Contains("no rect target bound"));
    EXPECT_VEC3_NEAR(form.transform().localScale(), {2, 2, 2});
}

TEST_F(TweenAnimationTest, DestroyingTheFormMidPlayStopsItSafely) {
    TweenAnimation& anim = MakeSlideIn();
    anim.PlayForward();
    RunSeconds(0.1);
    engine.world().DestroyImmediate(form);
    // Runs past the 0.3 s that were left, so a tween that survived the form would have had time to
    // finish and call onComplete.
    RunSeconds(0.5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::test
