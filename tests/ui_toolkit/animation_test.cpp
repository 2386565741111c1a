// The toolkit's animations on a headless engine: delays in units of the duration, loops,
// completion, a second Play, the squash, targets that go away, and the preset curves.

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "tests/ui/ui_fixture.h"
#include "ui/animation_ui.h"
#include "ui/preset_curves.h"

namespace game {
namespace {

using engine::Vec2;

// RunSeconds() rounds to the nearest frame, since plain truncation could lose one when the
// division lands just under a whole number: 0.2 s is 18 frames. A negative time gives a negative
// count, and RunFrames() then runs nothing.
class AnimationUITest : public engine::test::UiTest {
  protected:
    // Seconds of frames of 1/90 s.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kStep + 0.5)); }
};

TEST_F(AnimationUITest, TheDelayIsCountedInUnitsOfTheDuration) {
    struct Case {
        float delay, duration, quietUntil;
    };
    // The wait is delay times duration: 1.0 x 0.5 = 0.5 s and 0.5 x 2.0 = 1 s. A delay taken as
    // seconds would fail both, the first by being late and the second by being early.
    for (const Case c : {Case{1.0f, 0.5f, 0.5f}, Case{0.5f, 2.0f, 1.0f}, Case{0.0f, 1.0f, 0.0f}}) {
        std::vector<float> applied;
        auto a = DOAnimation(PresetCurves::Linear(), c.duration, c.delay);
        a->onUpdate([&applied](float v) { applied.push_back(v); });
        // This stops 0.05 s short of the end of the wait. With no delay the time is -0.05, so no
        // frame runs and the list is trivially empty.
        RunSeconds(c.quietUntil - 0.05);
        EXPECT_TRUE(applied.empty()) << "delay " << c.delay << " duration " << c.duration;
        RunSeconds(0.15);
        EXPECT_FALSE(applied.empty()) << "values come once the wait is over";
        // The callback writes to this pass's vector, so the animation must not step once the pass
        // is over.
        a->Stop();
    }
}

TEST_F(AnimationUITest, LoopsRunTheirPassesAndEndlessOnesNeverComplete) {
    struct Case {
        int loop;
        double run;
        bool completes;
    };
    // The loop count is the number of repeats after the first pass: 2 means three passes, still
    // running at 2.5 s and done by 3.4 s. Zero is a single pass and -1 has no end.
    for (const Case c :
         {Case{0, 1.2, true}, Case{2, 2.5, false}, Case{2, 3.4, true}, Case{-1, 10.0, false}}) {
        int completed = 0;
        auto a = DOAnimation(PresetCurves::Linear(), 1.0f);
        a->SetLoop(c.loop).onComplete([&completed] { ++completed; });
        RunSeconds(c.run);
        EXPECT_EQ(completed, c.completes ? 1 : 0) << "loop " << c.loop << " after " << c.run;
        EXPECT_EQ(a->isCompleted, c.completes);
        // The case stopped at 2.5 s reaches its end during this extra time, so its count may rise
        // from 0 to 1. That is why the check below allows one completion instead of expecting the
        // earlier count.
        RunSeconds(2.0);
        EXPECT_LE(completed, 1) << "the completion runs once";
        a->Stop();
    }
}

TEST_F(AnimationUITest, PlayingARunningAnimationAgainKeepsOneStepInTheDriver) {
    std::vector<float> applied;
    auto a = DOAnimation(PresetCurves::Linear(), 1.0f);
    a->onUpdate([&applied](float v) { applied.push_back(v); });
    RunSeconds(0.2);
    a->Play();
    a->Play();
    // The count covers the whole driver, so any other animation still playing would also show up
    // here.
    EXPECT_EQ(AnimationUIManager::Instance().PlayingCount(), 1u);
    applied.clear();
    // Half a second is 45 frames. A doubled step would give 90 values. The last value being near
    // 0.5 and not 0.7 also shows that Play() starts the pass again, dropping the 0.2 s already
    // run.
    RunSeconds(0.5);
    ASSERT_FALSE(applied.empty());
    // One step a frame: half a second of a one-second pass is about half way.
    EXPECT_NEAR(applied.back(), 0.5f, 0.03f);
    EXPECT_EQ(applied.size(), 45u) << "one value a frame";
}

TEST_F(AnimationUITest, TheSquashIsVAndTwoLessV) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world(), "C");
    engine::RectTransform& rect = engine::ui::CreateElement(world(), "E", canvas.transform());
    struct Case {
        float v, x, y;
    };
    for (const Case c : {Case{1.0f, 1.0f, 1.0f}, Case{0.8f, 0.8f, 1.2f}, Case{0.5f, 0.5f, 1.5f}}) {
        auto a = DOScaleXY(rect.gameObject(), PresetCurves::Linear(), 1.0f);
        // Stopping takes the animation away from the driver, and UpdateManual() still applies a
        // value afterwards. At 0.8 the x scale is 0.8 and y is 2 - 0.8 = 1.2, so the two always
        // add up to 2.
        a->Stop();
        a->UpdateManual(c.v);
        const auto s = rect.transform().localScale();
        EXPECT_NEAR(s.x, c.x, 1e-5f) << c.v;
        EXPECT_NEAR(s.y, c.y, 1e-5f) << c.v;
        EXPECT_FLOAT_EQ(s.z, 1.0f);
    }
}

TEST_F(AnimationUITest, KindsApplyTheirValuesBetweenStartAndEnd) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world(), "C");
    engine::RectTransform& rect = engine::ui::CreateElement(world(), "E", canvas.transform());
    auto& group = rect.gameObject().AddComponent<engine::CanvasGroup>();
    auto move = DOMoveCreate(rect, PresetCurves::Linear(), {0, 0}, {100, -40});
    // The linear curve leaves progress unchanged, so each result is start + (end - start) x
    // progress: here 100 x 0.25 = 25 and -40 x 0.25 = -10.
    move->UpdateManual(0.25f);
    EXPECT_NEAR(rect.anchoredPosition.x, 25.0f, 1e-4f);
    EXPECT_NEAR(rect.anchoredPosition.y, -10.0f, 1e-4f);
    auto fade = DOCrossAlphaOnCreate(group, PresetCurves::Linear(), 1.0f, 0.0f);
    fade->UpdateManual(0.75f);
    EXPECT_NEAR(group.alpha, 0.25f, 1e-4f);
    auto scale = DOScaleOnCreate(rect.gameObject(), PresetCurves::Linear(), {0, 0, 0}, {2, 2, 2});
    scale->UpdateManual(0.5f);
    EXPECT_NEAR(rect.transform().localScale().x, 1.0f, 1e-4f);
    auto rotate = DORotateCreate(rect.gameObject(), PresetCurves::Linear(), {0, 0, 80});
    // The factory call is given only the end angle, so the start is set here before the first
    // update.
    rotate->startAngle = {0, 0, 0};
    rotate->UpdateManual(0.5f);
    EXPECT_NEAR(rect.transform().eulerAngles().z, 40.0f, 1e-3f);
    float got = -1;
    auto number = DOFloatOnCreate(PresetCurves::Linear());
    number->onUpdate([&got](float v) { got = v; });
    // This animation gets its range and duration from Restart() and runs on real frames. Each
    // frame adds about 0.11, so the tolerance of 0.3 allows for being two frames off.
    number->Restart(10, 20, 1.0f);
    RunSeconds(0.5);
    EXPECT_NEAR(got, 15.0f, 0.3f);
    number->Stop();
}

TEST_F(AnimationUITest, DestroyingTheTargetOfAMoveStopsIt) {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world(), "C");
    engine::RectTransform& rect = engine::ui::CreateElement(world(), "E", canvas.transform());
    auto move = DOMove(rect, PresetCurves::Linear(), 1.0f, {0, 0}, {100, 0});
    bool completed = false;
    move->onComplete([&completed] { completed = true; });
    RunSeconds(0.2);
    world().Destroy(rect.gameObject());
    // Only 0.5 s of the one-second move has passed by now, so the finished state checked next
    // comes from losing the target. isCompleted is therefore set by a stop as well, and only the
    // callback tells a full run from a broken one.
    RunSeconds(0.3);
    EXPECT_TRUE(move->isCompleted);
    EXPECT_FALSE(move->IsPlaying());
    EXPECT_FALSE(completed) << "stopped, not completed";
}

TEST(PresetCurves, EveryCurveSpansProgressZeroToOne) {
    // Adding or removing a preset means changing this count.
    ASSERT_EQ(PresetCurves::Names().size(), 12u);
    for (const std::string_view name : PresetCurves::Names()) {
        const engine::AnimationCurve* curve = PresetCurves::ByName(name);
        ASSERT_NE(curve, nullptr) << name;
        EXPECT_NEAR(curve->Evaluate(0), 0.0f, 1e-5f) << name;
        const float end = name == "Bobble" ? 0.0f : 1.0f;  // the bobble comes back
        EXPECT_NEAR(curve->Evaluate(1), end, 1e-5f) << name;
        // Adding 0.05 repeatedly gathers rounding error, so the loop may not land on 1 exactly;
        // the end value has its own check above.
        for (float t = 0; t <= 1.0f; t += 0.05f) {
            EXPECT_TRUE(std::isfinite(curve->Evaluate(t))) << name << " at " << t;
            EXPECT_LT(std::abs(curve->Evaluate(t)), 1.6f) << name << " stays near its span";
        }
    }
    EXPECT_EQ(PresetCurves::ByName("Nope"), nullptr);
    EXPECT_NEAR(PresetCurves::Bobble().Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_GT(PresetCurves::InOutElastic().Evaluate(0.3f), 1.0f) << "it overshoots";
}

TEST(PresetCurves, TheBezierPointBlendsNeighboursUntilOneIsLeft) {
    struct Case {
        std::vector<Vec2> points;
        float t;
        Vec2 expected;
    };
    // Each round replaces neighbouring points by their blend at t. Four points at 0.5 become
    // (0,5), (5,10), (10,5), then (2.5,7.5), (7.5,7.5), then (5,7.5). No points give the origin,
    // and a single point is returned whatever t is.
    const std::vector<Case> cases = {
        {{}, 0.5f, {0, 0}},
        {{{3, 4}}, 0.7f, {3, 4}},
        {{{0, 0}, {10, 0}}, 0.3f, {3, 0}},
        {{{0, 0}, {10, 10}, {20, 0}}, 0.5f, {10, 5}},
        {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 0.5f, {5, 7.5f}},
        {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1.0f, {10, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 got = PresetCurves::GetBrizerRecusive(c.points, c.t);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.points.size() << " points at " << c.t;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.points.size() << " points at " << c.t;
    }
}

}  // namespace
}  // namespace game
