// Time, cross-fades, Play, events, update modes, root motion and pose writing.

#include <gmock/gmock.h>

#include <vector>

#include "platform/anim/anim_keyframe_clip.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/anim/anim_fixture.h"

namespace engine::test {
namespace {

// A clip that turns one bone "Arm" about x by `degrees` and lifts it by `lift`, whatever the time.
std::shared_ptr<const AnimationClip> HoldClip(std::string name, float degrees, float lift,
                                              float length = 1.0f) {
    // The single channel name makes out[0] the pose of "Arm". The function ignores its time
    // argument, so tests know the exact pose at any moment, and it captures by value because the
    // clip outlives this call.
    return std::make_shared<ProceduralClip>(
        std::move(name), length, true, std::vector<std::string>{"Arm"},
        [degrees, lift](float, std::span<ChannelPose> out) {
            out[0].rotation = AngleAxis(degrees, Vector3::right);
            out[0].position = {0, lift, 0};
        });
}

std::shared_ptr<AnimatorController> TwoStates(float fade) {
    auto c = std::make_shared<AnimatorController>("two");
    c->AddBool("Go");
    // The poses differ by 90 degrees and a lift of 1, so during a fade the bone's height is the
    // blend weight itself. The lengths differ too, which matters when normalized times are
    // compared.
    c->AddState("A", HoldClip("a", 0, 0, 2.0f));
    c->AddState("B", HoldClip("b", 90, 1, 1.0f));
    c->AddTransition("A", "B", fade).If("Go");
    // Go works as a switch: true leads from A to B, false leads back with the same fade.
    c->AddTransition("B", "A", fade).IfNot("Go");
    return c;
}

// A and B with no transitions: they change only by Play and CrossFade.
std::shared_ptr<AnimatorController> FreeStates() {
    auto c = std::make_shared<AnimatorController>("free");
    c->AddState("A", HoldClip("a", 0, 0, 2.0f));
    c->AddState("B", HoldClip("b", 90, 1, 1.0f));
    return c;
}

class AnimatorPlayback : public AnimTest {};

TEST_F(AnimatorPlayback, InstallingTwiceGivesOneSystemAndAnimatorsJoinWhileEnabled) {
    AnimationSystem& first = AnimationSystem::Install(engine);
    // Install returns the system already there, so tests can also call it just to get hold of it.
    EXPECT_EQ(&AnimationSystem::Install(engine), &first);
    Animator& a = MakeAnimator(TwoStates(0));
    EXPECT_EQ(first.animatorCount(), 1u);
    a.SetEnabled(false);
    // The animator leaves the system as soon as it is disabled, without waiting for a frame.
    EXPECT_EQ(first.animatorCount(), 0u);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);  // disabled: frozen
    a.SetEnabled(true);
    world().DestroyImmediate(a.gameObject());
    EXPECT_EQ(first.animatorCount(), 0u);
}

TEST_F(AnimatorPlayback, NormalizedTimeFollowsGameTimeAndSpeed) {
    Animator& a = MakeAnimator(TwoStates(0));
    RunSeconds(0.5);
    EXPECT_NEAR(a.normalizedTime(), 0.25f, 0.01f);  // A is 2 s long
    a.speed = 2.0f;
    // At double speed half a second counts as a full one, half of A's 2 s, which takes 0.25 to
    // 0.75.
    RunSeconds(0.5);
    EXPECT_NEAR(a.normalizedTime(), 0.75f, 0.01f);
    RunSeconds(1.0);
    EXPECT_NEAR(a.normalizedTime(), 1.75f, 0.01f);  // a loop keeps counting
}

TEST_F(AnimatorPlayback, CrossFadeBlendsThenCompletesAfterItsDuration) {
    Animator& a = MakeAnimator(TwoStates(0.3f));
    // The clip finds its bone by name below the animator, so the object must be called "Arm" and
    // be a child of the figure.
    GameObject& arm = world().CreateObject("Arm", &a.transform());
    RunFrames(1);
    a.SetBool("Go", true);
    RunFrames(1);
    // During a fade the current state is still the one being left; the target is reported as the
    // next state until the fade ends.
    ASSERT_TRUE(a.IsInTransition());
    EXPECT_TRUE(a.IsInState("A"));
    EXPECT_EQ(a.GetNextStateInfo().name, "B");

    RunSeconds(0.15);
    // Half way: the bone is half way between the two clips' poses.
    EXPECT_NEAR(a.transitionProgress(), 0.5f, 0.05f);
    // A holds the arm at height 0 and B at 1, so the height equals the progress.
    EXPECT_NEAR(arm.transform().localPosition().y, 0.5f, 0.06f);
    EXPECT_NEAR(arm.transform().localEulerAngles().x, 45.0f, 5.0f);
    EXPECT_TRUE(a.IsInTransition());

    // This brings the fade to more than 0.31 s, past its 0.3 s.
    RunSeconds(0.16);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.IsInState("B"));
    EXPECT_NEAR(arm.transform().localPosition().y, 1.0f, 1e-4f);
    // B started when the fade began, so it has played for the fade's length.
    EXPECT_NEAR(a.normalizedTime(), 0.31f, 0.03f);
}

TEST_F(AnimatorPlayback, ChannelsAreAppliedOverTheRestPose) {
    Animator& a = MakeAnimator(FreeStates());
    GameObject& arm = world().CreateObject("Arm", &a.transform());
    // Set before the first frame, so that it becomes the rest pose the clips are added to.
    arm.transform().SetLocalPosition({0.2f, 1.5f, 0});
    a.Play("B");
    RunFrames(1);
    EXPECT_NEAR(arm.transform().localPosition().x, 0.2f, 1e-5f);
    // The rest height of 1.5 plus B's lift of 1. The sideways 0.2 stays because the clip's offset
    // there is 0.
    EXPECT_NEAR(arm.transform().localPosition().y, 2.5f, 1e-5f);
    a.Play("A");
    RunFrames(1);
    // A's lift of 0 leads back to 1.5: the offset is added to the stored rest pose, not to the
    // last frame's result, which would drift upwards.
    EXPECT_NEAR(arm.transform().localPosition().y, 1.5f, 1e-5f);
}

TEST_F(AnimatorPlayback, ExplicitCrossFadeInterruptsAndLandsOnTheTarget) {
    auto c = FreeStates();
    c->AddState("C", Clip("c", 1));
    Animator& a = MakeAnimator(c);
    a.CrossFade("B", 0.2f);
    RunSeconds(0.1);
    // Half of the 0.2 s fade has passed, so B is still only the target.
    ASSERT_TRUE(a.IsInTransition());
    a.CrossFade("C", 0.2f);  // interrupts: continues from B
    // Holds before another frame runs: the interrupted target becomes the current state inside the
    // call.
    EXPECT_TRUE(a.IsInState("B"));
    RunSeconds(0.25);
    EXPECT_TRUE(a.IsInState("C"));
    EXPECT_FALSE(a.IsInTransition());
}

TEST_F(AnimatorPlayback, PlayKeepsARunningStateButPlayFromStartRestartsIt) {
    Animator& a = MakeAnimator(FreeStates());
    a.Play("B");
    RunSeconds(0.5);
    const float before = a.normalizedTime();
    ASSERT_GT(before, 0.4f);
    a.Play("B");  // called every step by game code: must not restart
    RunFrames(1);
    EXPECT_GT(a.normalizedTime(), before);
    a.PlayFromStart("B");
    // The restart takes effect within the call, with no frame between.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
    // With an explicit time Play does move a running state, unlike the plain call above.
    a.Play("B", 0.75f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.75f);
    EXPECT_EQ(a.GetCurrentStateName(), "B");
    Log::Capture capture;
    a.Play("Missing");
    EXPECT_TRUE(capture.Contains("Missing"));
    // An unknown name is logged, and the state that was playing goes on.
    EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(AnimatorPlayback, EventsFireOncePerLoopAtTheirMoment) {
    auto c = TwoStates(0);
    // Events on the controller are reported by name through onEvent, while those added to the
    // animator run their own callback. Both moments are given in normalized time.
    c->AddEvent("A", 0.5f, "Half");
    Animator& a = MakeAnimator(c);
    std::vector<float> callbackAt;
    std::vector<float> namedAt;
    a.AddEvent("A", 0.25f, [&] { callbackAt.push_back(a.normalizedTime()); });
    a.onEvent = [&](std::string_view name) {
        if (name == "Half") namedAt.push_back(a.normalizedTime());
    };
    RunSeconds(0.4);  // A is 2 s: 0.2 of a loop, nothing yet
    EXPECT_TRUE(callbackAt.empty());
    // Six seconds make 3.0 loops of A. No event lies at a loop's end, so a frame more or less
    // cannot change the counts.
    RunSeconds(5.6);  // up to 3.0 loops
    ASSERT_EQ(callbackAt.size(), 3u);
    ASSERT_EQ(namedAt.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // One frame is about 0.006 of this 2 s loop, so the tolerance allows for an event noticed
        // a frame late. Times keep counting across loops: 0.25, 1.25, 2.25.
        EXPECT_NEAR(callbackAt[static_cast<std::size_t>(k)], k + 0.25f, 0.01f);
        EXPECT_NEAR(namedAt[static_cast<std::size_t>(k)], k + 0.5f, 0.01f);
    }
}

TEST_F(AnimatorPlayback, EventAtTheStartFiresOnEntryAndOnceOnANonLoopingState) {
    auto c = std::make_shared<AnimatorController>("once");
    c->AddState("Idle", Clip("i", 1));
    c->AddState("Shot", Clip("s", 0.5f, false));
    Animator& a = MakeAnimator(c);
    int starts = 0;
    int ends = 0;
    a.AddEvent("Shot", 0.0f, [&] { ++starts; });
    a.AddEvent("Shot", 1.0f, [&] { ++ends; });
    a.Play("Shot");
    // Entering at time 0 must count as passing an event placed at 0.
    RunFrames(1);
    EXPECT_EQ(starts, 1);
    // Four times the clip's length: a state that does not loop stays at its end without firing the
    // end event again.
    RunSeconds(2.0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // A restart makes both events due once more.
    a.PlayFromStart("Shot");
    RunSeconds(1.0);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
}

TEST_F(AnimatorPlayback, AnEventMaySwitchStateSafely) {
    Animator& a = MakeAnimator(FreeStates());
    int fired = 0;
    a.AddEvent("A", 0.1f, [&] {
        ++fired;
        // The state changes while A's own event is being handled. The system must cope with that
        // and not go on with A afterwards.
        a.Play("B");
    });
    RunSeconds(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(AnimatorPlayback, AnimatorsLeavingDuringThePassAreSkippedAndTheRestStillRun) {
    Animator& first = MakeAnimator(FreeStates(), "first");
    Animator& second = MakeAnimator(FreeStates(), "second");
    Animator& third = MakeAnimator(FreeStates(), "third");
    // The first animator's event switches the second off and destroys the third's object
    // (deferred) in the middle of the pass.
    first.AddEvent("A", 0.0f, [&] {
        second.SetEnabled(false);
        world().Destroy(third.gameObject());
    });
    RunFrames(1);
    // The second had not had its turn when it was disabled, so it received no time at all in this
    // frame.
    EXPECT_FLOAT_EQ(second.normalizedTime(), 0.0f);
    EXPECT_GT(first.normalizedTime(), 0.0f);
    // The second left when it was disabled and the third when its object was destroyed, so only
    // the first remains.
    EXPECT_EQ(AnimationSystem::Install(engine).animatorCount(), 1u);
    RunSeconds(0.5);
    // The single frame and the half second together, divided by A's 2 s.
    EXPECT_NEAR(first.normalizedTime(), (0.5f + 1.0f / 90) / 2.0f, 0.01f);
}

TEST_F(AnimatorPlayback, AnyStateTransitionInterruptsARunningFade) {
    auto c = TwoStates(0.5f);
    c->AddBool("Dead");
    c->AddState("Dead", Clip("dead", 1, false));
    c->AddAnyStateTransition("Dead", 0.1f).If("Dead");
    Animator& a = MakeAnimator(c);
    a.SetBool("Go", true);
    // Only a fifth of the 0.5 s fade, so B is still the next state when Dead is set.
    RunSeconds(0.1);
    ASSERT_TRUE(a.IsInTransition());
    ASSERT_EQ(a.GetNextStateInfo().name, "B");
    a.SetBool("Dead", true);
    RunFrames(1);
    // An any-state transition replaces the running fade's target within one frame instead of
    // waiting for B to be reached.
    EXPECT_EQ(a.GetNextStateInfo().name, "Dead");
    // Longer than the new fade's 0.1 s, though the old one would still be running.
    RunSeconds(0.15);
    EXPECT_TRUE(a.IsInState("Dead"));
    EXPECT_FALSE(a.IsInTransition());
}

TEST_F(AnimatorPlayback, UnscaledModeKeepsPlayingAtTimeScaleZero) {
    Animator& game = MakeAnimator(TwoStates(0), "game");
    Animator& real = MakeAnimator(TwoStates(0), "real");
    real.updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.clock().SetTimeScale(0);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(game.normalizedTime(), 0.0f);
    EXPECT_NEAR(real.normalizedTime(), 0.25f, 0.01f);
    engine.clock().SetTimeScale(0.5);
    // At half scale one second adds 0.5 s of game time, a quarter of A, while the unscaled
    // animator gains the full second, 0.25 + 0.5 = 0.75.
    RunSeconds(1.0);
    EXPECT_NEAR(game.normalizedTime(), 0.25f, 0.01f);
    EXPECT_NEAR(real.normalizedTime(), 0.75f, 0.01f);
}

TEST_F(AnimatorPlayback, RootMotionMovesAlongTheFacingOnlyWhenSwitchedOn) {
    auto walk = std::make_shared<EmptyClip>("walk", 1.0f, true);
    // The velocity is in the figure's own space: 2 units a second forwards, which the 90 degree
    // turn below points along +x.
    walk->rootVelocity = {0, 0, 2.0f};
    auto c = std::make_shared<AnimatorController>("walker");
    c->AddState("Walk", walk);
    Animator& on = MakeAnimator(c, "on");
    Animator& off = MakeAnimator(c, "off");
    on.applyRootMotion = true;
    on.transform().SetEulerAngles({0, 90, 0});  // faces +x
    RunSeconds(1.0);
    const Vec3 moved = on.transform().position();
    EXPECT_NEAR(moved.x, 2.0f, 0.03f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_EQ(off.transform().position(), Vector3::zero);
    on.applyRootMotion = false;
    RunSeconds(0.5);
    // Switching it off leaves the figure where root motion had taken it; it does not return to the
    // start.
    EXPECT_EQ(on.transform().position(), moved);
}

TEST_F(AnimatorPlayback, KeyframeClipOpensALidAndHoldsTheLastKey) {
    // A box whose lid swings open over one second when "openBox" is set, the box itself
    // bouncing up on the own-object track.
    std::vector<KeyframeTrack> tracks = {
        {"Lid", {{1.0f, {-100, 0, 0}, {}}, {0.0f, {0, 0, 0}, {}}}},  // out of order on purpose
        {"", {{0.0f, {}, {0, 0, 0}}, {0.5f, {}, {0, 0.2f, 0}}, {1.0f, {}, {0, 0, 0}}}},
    };
    auto open = std::make_shared<KeyframeClip>("open", 1.0f, false, std::move(tracks),
                                               KeyInterpolation::Linear);
    auto c = std::make_shared<AnimatorController>("box");
    c->AddBool("openBox");
    c->AddState("Closed", Clip("closed", 1));
    c->AddState("Open", open);
    c->AddTransition("Closed", "Open", 0).If("openBox");
    Animator& a = MakeAnimator(c, "box");
    // Off the origin, so that the checks can tell an offset added to the rest position from one
    // that replaces it.
    a.transform().SetLocalPosition({2, 1, 0});
    GameObject& lid = world().CreateObject("Lid", &a.transform());
    RunFrames(1);
    a.SetBool("openBox", true);
    RunFrames(1);
    ASSERT_TRUE(a.IsInState("Open"));
    // One frame of the clip has already played, so it is taken off here to land on the middle of
    // the clip, 0.5 s.
    RunSeconds(0.5 - 1.0 / 90);
    // The rest height of 1 plus the 0.2 of the middle key.
    EXPECT_NEAR(a.transform().localPosition().y, 1.2f, 0.01f);
    const Vec3 half = lid.transform().localRotation() * Vector3::forward;
    // Linear interpolation: half of the lid's 100 degrees.
    EXPECT_NEAR(Angle(half, Vector3::forward), 50.0f, 1.5f);
    EXPECT_GT(half.y, 0.5f);  // -x rotation lifts the front edge
    // Well past the clip's one second. As it does not loop, the lid stays at 100 degrees and the
    // box is back at its rest height.
    RunSeconds(2.0);
    EXPECT_NEAR(Angle(lid.transform().localRotation() * Vector3::forward, Vector3::forward), 100.0f,
                0.1f);
    EXPECT_NEAR(a.transform().localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(a.transform().localPosition().x, 2.0f, 1e-5f);
}

TEST_F(AnimatorPlayback, AnimationRunsAfterUpdateAndBeforeLateUpdate) {
    struct Probe : Behaviour {
        Animator* animator = nullptr;
        std::vector<std::string>* log = nullptr;
        void Update() override {
            log->push_back("Update " + std::string(animator->GetCurrentStateName()));
        }
        void LateUpdate() override {
            log->push_back("LateUpdate " + std::string(animator->GetCurrentStateName()));
        }
    };
    // The fade must be 0: with a longer one A would still be the current state in LateUpdate.
    Animator& a = MakeAnimator(TwoStates(0));
    std::vector<std::string> log;
    auto& probe = a.gameObject().AddComponent<Probe>();
    probe.animator = &a;
    probe.log = &log;
    a.SetBool("Go", true);
    RunFrames(1);
    // Go is set before the frame, yet Update still sees A. The change happens between the two
    // calls, so game code sees its effect from LateUpdate onwards.
    EXPECT_THAT(log, ::testing::ElementsAre("Update A", "LateUpdate B"));
}

}  // namespace
}  // namespace engine::test
