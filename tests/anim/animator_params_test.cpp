// Parameters, conditions, transitions and their priorities.

#include <gmock/gmock.h>

#include "platform/core/log.h"
#include "tests/anim/anim_fixture.h"

namespace engine::test {
namespace {

// Idle, Run, Dead by bools (Dead first), Pose by an int, Hop by a trigger, Fast by a float.
std::shared_ptr<AnimatorController> TableController() {
    auto c = std::make_shared<AnimatorController>("table");
    c->AddBool("Run");
    c->AddBool("Dead");
    c->AddInt("Pose");
    c->AddFloat("Speed");
    c->AddTrigger("Hop");
    // Idle is added first and is the state a new animator starts in.
    c->AddState("Idle", Clip("idle", 1.0f));
    c->AddState("Run", Clip("run", 0.8f));
    c->AddState("Dead", Clip("dead", 1.0f, false));
    c->AddState("Pose2", Clip("pose2", 1.0f));
    c->AddState("Hop", Clip("hop", 0.5f, false));
    c->AddState("Fast", Clip("fast", 1.0f));
    c->AddAnyStateTransition("Dead", 0).If("Dead");
    // IfNot keeps this transition from matching while Dead is set, so a dead figure whose Run is
    // still true is not taken back to running.
    c->AddAnyStateTransition("Run", 0).If("Run").IfNot("Dead");
    c->AddAnyStateTransition("Pose2", 0).When("Pose", AnimatorConditionMode::Equals, 2);
    c->AddAnyStateTransition("Hop", 0).If("Hop");
    // Fast is entered above 3.5 and left below 1.0. A Speed between the two, such as 2, changes
    // nothing, so the state depends on where the figure came from.
    c->AddTransition("Idle", "Fast", 0).When("Speed", AnimatorConditionMode::Greater, 3.5f);
    c->AddTransition("Fast", "Idle", 0).When("Speed", AnimatorConditionMode::Less, 1.0f);
    c->AddTransition("Run", "Idle", 0).IfNot("Run");
    c->AddTransition("Pose2", "Idle", 0).When("Pose", AnimatorConditionMode::NotEqual, 2);
    // Exit time is in normalized time: 1.0 is the end of the 0.5 s clip. With no other condition,
    // Hop always returns to Idle by itself.
    c->AddTransition("Hop", "Idle", 0).ExitTime(1.0f);
    return c;
}

TEST(AnimatorHash, SameNameSameIdAndDistinctNamesDiffer) {
    EXPECT_EQ(Animator::StringToHash("Run"), Animator::StringToHash(std::string("Run")));
    // Names are case-sensitive.
    EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("run"));
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("Idle_InGame"));
}

class AnimatorParams : public AnimTest {};

TEST_F(AnimatorParams, ValuesRoundTripByNameAndIdAndStartAtDefaults) {
    auto c = TableController();
    // Added before MakeAnimator, so that the animator starts with these defaults.
    c->AddBool("Armed", true);
    c->AddInt("Lives", 3);
    Animator& a = MakeAnimator(c);
    EXPECT_TRUE(a.GetBool("Armed"));
    EXPECT_EQ(a.GetInteger("Lives"), 3);
    EXPECT_FALSE(a.GetBool("Run"));

    const int run = Animator::StringToHash("Run");
    // Set by id and read back by name: both must reach the same parameter.
    a.SetBool(run, true);
    EXPECT_TRUE(a.GetBool("Run"));
    a.SetInteger("Pose", 7);
    EXPECT_EQ(a.GetInteger(Animator::StringToHash("Pose")), 7);
    a.SetFloat("Speed", 2.25f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.25f);
    a.SetTrigger("Hop");
    EXPECT_TRUE(a.IsTriggerSet(Animator::StringToHash("Hop")));
    a.ResetTrigger("Hop");
    EXPECT_FALSE(a.IsTriggerSet(Animator::StringToHash("Hop")));
}

TEST_F(AnimatorParams, UnknownOrMistypedParametersAreLoggedAndChangeNothing) {
    Animator& a = MakeAnimator(TableController());
    // The capture has to exist before the calls whose warnings it counts.
    Log::Capture capture;
    a.SetBool("Jump", true);  // no such parameter
    // Values are not converted between types: 4 does not turn into true.
    a.SetInteger("Run", 4);   // Run is a bool
    a.SetBool("Pose", true);  // Pose is an int
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
    EXPECT_FALSE(a.GetBool("Run"));
    EXPECT_EQ(a.GetInteger("Pose"), 0);
    // Frames are run as well, to show that none of the refused calls sets off a transition.
    RunFrames(2);
    EXPECT_TRUE(a.IsInState("Idle"));
}

struct ParamCase {
    const char* label;
    std::function<void(Animator&)> set;
    const char* expected;
};

TEST_F(AnimatorParams, ParameterSettingsSelectStates) {
    const ParamCase cases[] = {
        {"nothing set keeps the default", [](Animator&) {}, "Idle"},
        {"bool", [](Animator& a) { a.SetBool("Run", true); }, "Run"},
        {"earlier transition wins",
         [](Animator& a) {
             a.SetBool("Run", true);
             a.SetBool("Dead", true);
         },
         "Dead"},
        {"int equals", [](Animator& a) { a.SetInteger("Pose", 2); }, "Pose2"},
        {"int not matching", [](Animator& a) { a.SetInteger("Pose", 3); }, "Idle"},
        {"float above threshold", [](Animator& a) { a.SetFloat("Speed", 4.0f); }, "Fast"},
        {"float at threshold is not above", [](Animator& a) { a.SetFloat("Speed", 3.5f); }, "Idle"},
        {"trigger", [](Animator& a) { a.SetTrigger("Hop"); }, "Hop"},
    };
    // One controller serves all the cases. Parameter values belong to each Animator, so a case
    // starts from the defaults whatever the one before it set.
    auto controller = TableController();
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.label);
        Animator& a = MakeAnimator(controller);
        c.set(a);
        // The first frame takes the transition and the second shows that the state is kept. Hop
        // lasts 45 frames, so it is still playing.
        RunFrames(2);
        EXPECT_EQ(a.GetCurrentStateName(), c.expected);
        // Removed at once, so that animators of earlier cases do not run along with the next one.
        world().DestroyImmediate(a.gameObject());
    }
}

TEST_F(AnimatorParams, StatesAreLeftWhenTheirConditionsStopHolding) {
    Animator& a = MakeAnimator(TableController());
    a.SetBool("Run", true);
    // The transitions in this table have a fade of 0, so one frame is enough to arrive.
    RunFrames(1);
    ASSERT_TRUE(a.IsInState("Run"));
    a.SetBool("Run", false);
    RunFrames(1);
    EXPECT_TRUE(a.IsInState("Idle"));
    a.SetFloat("Speed", 5);
    RunFrames(1);
    ASSERT_TRUE(a.IsInState("Fast"));
    // Below the 1.0 needed to leave Fast; merely dropping under 3.5 would not do.
    a.SetFloat("Speed", 0.5f);
    RunFrames(1);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorParams, TriggerIsConsumedOnceAndExitTimeReturns) {
    Animator& a = MakeAnimator(TableController());
    a.SetTrigger("Hop");
    RunFrames(1);
    ASSERT_TRUE(a.IsInState("Hop"));
    EXPECT_FALSE(a.IsTriggerSet(Animator::StringToHash("Hop")));
    // Hop lasts 0.5 s, then its exit-time transition returns to Idle; the spent trigger
    // must not send it back.
    RunSeconds(0.45);
    // About 0.46 s have been played, just short of the clip's 0.5 s; the next 0.1 s passes the
    // end.
    EXPECT_TRUE(a.IsInState("Hop"));
    RunSeconds(0.1);
    EXPECT_TRUE(a.IsInState("Idle"));
    // A trigger that was still set would start another hop within this second.
    RunSeconds(1.0);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorParams, AnyStateTransitionDoesNotRestartTheStateItSelects) {
    Animator& a = MakeAnimator(TableController());
    a.SetBool("Run", true);
    RunFrames(1);
    ASSERT_TRUE(a.IsInState("Run"));
    // 0.5 s of the 0.8 s clip is a normalized time of 0.625, while a restart on each frame would
    // keep it close to 0.
    RunSeconds(0.5);
    // Still true: the state keeps playing instead of re-entering at 0 each frame.
    EXPECT_NEAR(a.normalizedTime(), 0.5f / 0.8f, 0.03f);
}

TEST_F(AnimatorParams, BuildingErrorsAreLoggedAndLeaveTheFaultOut) {
    Log::Capture capture;
    AnimatorController c("faulty");
    c.AddBool("Run");
    c.AddState("Idle", Clip("i", 1));
    c.AddState("Run", Clip("r", 1));
    c.AddBool("Run");                           // duplicate parameter
    c.AddTransition("Idle", "Nowhere");         // unknown state
    c.AddAnyStateTransition("Run").If("Runn");  // unknown parameter
    // Greater compares numbers, and Run is a bool.
    c.AddAnyStateTransition("Idle").When("Run", AnimatorConditionMode::Greater, 1);  // wrong mode
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    // The duplicate was refused, so one "Run" is left.
    EXPECT_EQ(c.parameters().size(), 1u);
    // The transition to the unknown state is dropped as a whole. The two with a bad condition are
    // kept without it, which makes two transitions with empty condition lists.
    ASSERT_EQ(c.transitions().size(), 2u);
    EXPECT_TRUE(c.transitions()[0].conditions.empty());
    EXPECT_TRUE(c.transitions()[1].conditions.empty());
}

}  // namespace
}  // namespace engine::test
