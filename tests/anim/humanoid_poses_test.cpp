// The humanoid clips read as the motions they are named after, and the standard controllers
// select them.

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/humanoid_rig.h"
#include "tests/anim/anim_fixture.h"

namespace engine::test {
namespace {

// Samples the humanoid clips as plain functions of time and checks the poses they give, then
// drives rigs through an Animator and checks which state its parameters lead to. The pose tests
// need no world: PoseOf looks a clip up by name and evaluates it, and joint angles or bone
// positions are compared directly. An unknown name makes PoseOf return a default-constructed pose
// without reporting a failure. The controller tests build a figure, set parameters and step the
// world before they read states or bone transforms, so what they see depends on how much time has
// run.
HumanPose PoseOf(std::string_view clip, float t) {
    const HumanoidClipInfo* info = FindHumanoidClip(clip);
    HumanPose pose;
    if (info) info->pose(t, pose);
    return pose;
}

// Takes the largest gap on a single axis instead of a sum, so one differing bone is enough to tell
// poses apart. Angles are not wrapped: 359 and -1 count as 360 degrees apart although they are the
// same rotation. The hips offset is not part of the result.
float MaxAngleDifference(const HumanPose& a, const HumanPose& b) {
    float most = 0;
    for (std::size_t i = 0; i < a.euler.size(); ++i) {
        const Vec3 d = glm::abs(a.euler[i] - b.euler[i]);
        most = std::max({most, d.x, d.y, d.z});
    }
    return most;
}

// The sign convention behind the leg tests: a lower pitch on an upper leg swings the thigh further
// forward, and a positive pitch on a lower leg bends the knee.
float Pitch(const HumanPose& p, HumanBone b) {
    return p[b].x;
}

TEST(HumanPoseMath, PoseRotationEqualsTheEngineEulerRotation) {
    // Covers no rotation, single axes, mixed axes and angles past half a turn such as -200 and
    // 271.
    const Vec3 angles[] = {{0, 0, 0},      {30, 0, 0},     {0, -45, 0},   {0, 0, 120},
                           {-200, 10, 40}, {85, 120, -75}, {-90, 180, 0}, {12.5f, -33, 271}};
    for (Vec3 a : angles) {
        // The dot product of two unit quaternions is the cosine of half the angle between them, so
        // a tolerance of 1e-5 lets the rotations differ by about half a degree.
        const Quat expected = QuatFromEuler(a);
        const Quat got = PoseRotation(a);
        // q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(expected, got)), 1.0f, 1e-5f)
            << a.x << " " << a.y << " " << a.z;
    }
}

TEST(HumanoidClips, EveryNamedClipIsRegisteredWithTheRightPlayMode) {
    // The lookups below go through ClipLibrary, so registration has to come first. The pose tests
    // use FindHumanoidClip and do not register anything.
    RegisterHumanoidClips();
    struct Expect {
        const char* name;
        bool loop;
    };
    const Expect expected[] = {
        {"Idle", true},       {"Run", true},         {"Walk", true},        {"Walk_Up", true},
        {"Dead", false},      {"Win", true},         {"Dance", true},       {"Attack", false},
        {"Ulti", false},      {"Idle_InGame", true}, {"Pose_InHome", true}, {"Army_Idle", true},
        {"Army_Shoot", true}, {"Jump", false},       {"Fall", true},        {"GotShot", false},
        {"Push", true},       {"Pull", true},        {"Stumble", false},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        auto clip = ClipLibrary::Find(e.name);
        // An assertion, because the next lines dereference the clip. It ends the whole test, not
        // just this entry.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->loop(), e.loop);
        EXPECT_EQ(clip->Channels().size(), static_cast<std::size_t>(kHumanBoneCount));
    }
    // Pose names count from 1, which leaves 0 free to mean "no pose" in the controller's
    // Pose_InGame parameter.
    for (int k = 1; k <= kInGamePoseCount; ++k) {
        EXPECT_NE(ClipLibrary::Find("Pose_InGame_" + std::to_string(k)), nullptr) << k;
    }
}

TEST(HumanoidClips, RunSwingsTheLegsInOppositePhaseAtTwoAndAHalfStepsASecond) {
    // One loop holds two steps, one for each leg, so half a period later the legs have swapped
    // roles.
    const float period = FindHumanoidClip("Run")->length;
    double sumLR = 0;
    double sumLL = 0;
    double sumRR = 0;
    double meanL = 0;
    double meanR = 0;
    const int n = 64;
    std::vector<float> left;
    std::vector<float> right;
    for (int i = 0; i < n; ++i) {
        // The product is formed in float before the division, so i / n is not truncated to zero.
        // The samples stop one short of the full period, which keeps the loop's start from being
        // counted twice.
        const HumanPose p = PoseOf("Run", period * i / n);
        left.push_back(Pitch(p, HumanBone::LeftUpperLeg));
        right.push_back(Pitch(p, HumanBone::RightUpperLeg));
        meanL += left.back() / n;
        meanR += right.back() / n;
        // Half a loop later the right leg is where the left one was.
        const HumanPose later = PoseOf("Run", period * i / n + period / 2);
        EXPECT_NEAR(Pitch(later, HumanBone::RightUpperLeg), left.back(), 0.5f);
    }
    // Builds the correlation of the two pitch curves from deviations around their means, so a
    // constant forward or backward bias of the thighs has no effect. Exactly opposite swings give
    // -1, identical ones +1.
    for (int i = 0; i < n; ++i) {
        sumLR += (left[i] - meanL) * (right[i] - meanR);
        sumLL += (left[i] - meanL) * (left[i] - meanL);
        sumRR += (right[i] - meanR) * (right[i] - meanR);
    }
    EXPECT_LT(sumLR / std::sqrt(sumLL * sumRR), -0.95);  // left ≈ − right
    const auto [lo, hi] = std::minmax_element(left.begin(), left.end());
    EXPECT_GT(*hi - *lo, 50.0f);  // a real stride, not a shuffle

    // Count steps: the legs cross twice a loop.
    int crossings = 0;
    float previous = 0;
    for (int i = 0; i <= 400; ++i) {
        // Samples two seconds every 5 ms, fine enough to see each change of the leading leg.
        const HumanPose p = PoseOf("Run", 2.0f * i / 400);
        const float d = Pitch(p, HumanBone::LeftUpperLeg) - Pitch(p, HumanBone::RightUpperLeg);
        // Counts changes of sign. The first sample has no predecessor and is skipped. Zero counts
        // as "not positive", so passing exactly through zero, as in 3, 0, -3, gives one crossing
        // and not two.
        if (i > 0 && (d > 0) != (previous > 0)) ++crossings;
        previous = d;
    }
    // Dividing by the two seconds gives steps a second: 5 crossings make 2.5. The tolerance allows
    // one crossing more or less, since the window need not start at a crossing.
    EXPECT_NEAR(crossings / 2.0f, kRunStepsPerSecond, 0.5f);
}

TEST(HumanoidClips, RunGaitPointsForwardAndBendsTheKnees) {
    const float period = FindHumanoidClip("Run")->length;
    // Starts above every real pitch so that the first sample is taken and the forward pose is set.
    float bestPitch = 1e9f;
    HumanPose forward;
    float mostKnee = 0;
    for (int i = 0; i < 48; ++i) {
        const HumanPose p = PoseOf("Run", period * i / 48);
        mostKnee = std::max(mostKnee, Pitch(p, HumanBone::LeftLowerLeg));
        // The smallest pitch marks the left thigh furthest forward; the whole pose of that moment
        // is kept for the position checks after the loop.
        if (Pitch(p, HumanBone::LeftUpperLeg) < bestPitch) {
            bestPitch = Pitch(p, HumanBone::LeftUpperLeg);
            forward = p;
        }
        // Knees only bend one way.
        EXPECT_GE(Pitch(p, HumanBone::LeftLowerLeg), 0.0f);
        EXPECT_GE(Pitch(p, HumanBone::RightLowerLeg), 0.0f);
    }
    EXPECT_GT(mostKnee, 60.0f);
    // With the left thigh furthest forward, the left knee is ahead of the hips and the left hand
    // is behind the right one (arms swing against the legs).
    const Vec3 hips = BonePosition(forward, HumanBone::Hips);
    // A bone's position is the joint it starts from, so the lower leg gives the knee and the hips
    // give the pelvis. Forward is +z.
    EXPECT_GT(BonePosition(forward, HumanBone::LeftLowerLeg).z, hips.z + 0.15f);
    EXPECT_LT(BonePosition(forward, HumanBone::LeftHand).z,
              BonePosition(forward, HumanBone::RightHand).z - 0.2f);
    // The body leans into the run, head up.
    EXPECT_GT(BonePosition(forward, HumanBone::Head).z, hips.z);
}

TEST(HumanoidClips, LoopsMatchOneLoopLater) {
    for (const HumanoidClipInfo& clip : HumanoidClips()) {
        if (!clip.loop) continue;
        SCOPED_TRACE(std::string(clip.name));
        // These are fractions of a loop, so clips of different lengths are probed at the same
        // phases.
        for (float t : {0.0f, 0.13f, 0.37f, 0.71f}) {
            const float at = t * clip.length;
            const HumanPose a = PoseOf(clip.name, at);
            const HumanPose b = PoseOf(clip.name, at + clip.length);
            // Since angles are compared unwrapped, a motion that gains a full turn in each loop
            // fails here even though it would look the same.
            EXPECT_LT(MaxAngleDifference(a, b), 0.05f);
            EXPECT_LT(glm::length(a.hipsOffset - b.hipsOffset), 1e-3f);
        }
    }
}

TEST(HumanoidClips, GroundedClipsKeepTheLowestSoleOnTheGround) {
    const char* grounded[] = {"Idle",          "Idle_InGame",  "Walk",        "Walk_Up", "Run",
                              "Win",           "Dance",        "Attack",      "Push",    "Pull",
                              "Army_Idle",     "Army_Shoot",   "Pose_InHome", "GotShot", "Stumble",
                              "Pose_InGame_2", "Pose_InGame_4"};
    for (const char* name : grounded) {
        SCOPED_TRACE(name);
        const float length = FindHumanoidClip(name)->length;
        // Ten samples from the start to nine tenths of the length; the final pose of a one-shot
        // clip is not among them.
        for (int i = 0; i < 10; ++i) {
            const HumanPose p = PoseOf(name, length * i / 10);
            // Only the lower sole has to touch the ground, so a stepping foot may be in the air.
            // Both a floating and a sinking figure fail.
            EXPECT_NEAR(LowestSoleHeight(p), 0.0f, 1e-3f);
            // The head stays well above the hips: the figure is standing.
            EXPECT_GT(BonePosition(p, HumanBone::Head).y,
                      BonePosition(p, HumanBone::Hips).y + 0.3f);
        }
    }
}

TEST(HumanoidClips, TheTenInGamePosesAreDistinct) {
    std::vector<HumanPose> poses;
    for (int k = 1; k <= kInGamePoseCount; ++k)
        poses.push_back(PoseOf("Pose_InGame_" + std::to_string(k), 0.0f));
    // Compares each pair once, 45 pairs for ten poses. A gap of more than 15 degrees on one axis
    // of one bone is enough to count as distinct.
    for (std::size_t a = 0; a < poses.size(); ++a) {
        for (std::size_t b = a + 1; b < poses.size(); ++b)
            EXPECT_GT(MaxAngleDifference(poses[a], poses[b]), 15.0f) << a + 1 << " vs " << b + 1;
    }
}

TEST(HumanoidClips, SignatureMomentsOfTheMotions) {
    // Dead ends lying down, face up.
    const HumanPose dead = PoseOf("Dead", 5.0f);
    EXPECT_LT(BonePosition(dead, HumanBone::Head).y, 0.35f);
    EXPECT_LT(BonePosition(dead, HumanBone::Hips).y, 0.3f);
    // Turning the forward axis by the hips' rotation shows where the front of the body points. A y
    // above 0.9 puts it within about 26 degrees of straight up, which tells face up from face down
    // where the heights above cannot.
    const Quat hips = QuatFromEuler(dead[HumanBone::Hips]);
    EXPECT_GT((hips * Vector3::forward).y, 0.9f);
    // Win raises both hands above the head.
    const HumanPose win = PoseOf("Win", 0.25f);
    // This head height from Win also serves as the yardstick for the wind-up of Attack below.
    const float head = BonePosition(win, HumanBone::Head).y;
    EXPECT_GT(BonePosition(win, HumanBone::LeftHand).y, head);
    EXPECT_GT(BonePosition(win, HumanBone::RightHand).y, head);
    // The throw winds the right hand up high behind the shoulder, then sends it forward.
    const HumanPose windUp = PoseOf("Attack", 0.3f);
    const HumanPose release = PoseOf("Attack", 0.5f);
    EXPECT_GT(BonePosition(windUp, HumanBone::RightHand).y, head);
    EXPECT_GT(BonePosition(release, HumanBone::RightHand).z,
              BonePosition(windUp, HumanBone::RightHand).z + 0.2f);
    // Pulling leans back, pushing leans forward.
    EXPECT_LT(BonePosition(PoseOf("Pull", 0.6f), HumanBone::Head).z, -0.05f);
    // Lean is read as the head's z from the figure's origin, so a shift of the hips counts along
    // with the bend of the spine.
    EXPECT_GT(BonePosition(PoseOf("Push", 0.5f), HumanBone::Head).z, 0.1f);
    // The guard aims: both hands in front at shoulder height.
    const HumanPose aim = PoseOf("Army_Shoot", 0.2f);
    EXPECT_GT(BonePosition(aim, HumanBone::LeftHand).z, 0.3f);
    EXPECT_GT(BonePosition(aim, HumanBone::RightHand).y, 1.1f);
}

class HumanoidControllerTest : public AnimTest {
  protected:
    // Puts the Animator on the root that carries the HumanoidRig, which lets tests reach the rig
    // through the Animator. The world owns the figure, so the reference lasts only until the
    // object is destroyed.
    Animator& MakeFigure(std::shared_ptr<const AnimatorController> controller) {
        GameObject& root = HumanoidRig::Build(world(), nullptr);
        return root.AddComponent<Animator>(std::move(controller));
    }
};

TEST_F(HumanoidControllerTest, ParametersSelectTheStandardStates) {
    struct Case {
        std::vector<const char*> bools;
        int pose;
        const char* expected;
    };
    // The rows with two inputs fix the precedence: Dead wins over Run, and Run wins over a pose
    // number. The army parameters are named differently from the states they select.
    const Case cases[] = {
        {{}, 0, "Idle"},
        {{"Run"}, 0, "Run"},
        {{"Walk"}, 0, "Walk"},
        {{"Walk_Up"}, 0, "Walk_Up"},
        {{"Idle_InGame"}, 0, "Idle_InGame"},
        {{"Win"}, 0, "Win"},
        {{"Dance"}, 0, "Dance"},
        {{"Attack"}, 0, "Attack"},
        {{"Ulti"}, 0, "Ulti"},
        {{"Jump"}, 0, "Jump"},
        {{"Fall"}, 0, "Fall"},
        {{"Idle_Army"}, 0, "Army_Idle"},
        {{"Attack_Army_AK"}, 0, "Army_Shoot"},
        {{"Run", "Dead"}, 0, "Dead"},
        {{}, 3, "Pose_InGame_3"},
        {{}, 10, "Pose_InGame_10"},
        {{"Run"}, 4, "Run"},
    };
    // The controller is shared by all cases, while each case gets a new Animator, so parameters
    // set for one do not leak into the next.
    auto controller = HumanoidAnimatorController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Animator& a = MakeFigure(controller);
        for (const char* b : c.bools)
            a.SetBool(b, true);
        a.SetInteger("Pose_InGame", c.pose);
        // Long enough for the blend into the new state to end, which the IsInTransition check
        // below relies on.
        RunSeconds(0.5);
        EXPECT_EQ(a.GetCurrentStateName(), c.expected);
        EXPECT_FALSE(a.IsInTransition());
        world().DestroyImmediate(a.gameObject());
    }
}

TEST_F(HumanoidControllerTest, RunningFigureMovesItsLegsAndKeepsItsFeetOnTheGround) {
    Animator& a = MakeFigure(HumanoidAnimatorController());
    auto* rig = a.GetComponent<HumanoidRig>();
    a.SetBool("Run", true);
    // Gives the blend from the starting state time to pass, so the extremes below come from the
    // run itself.
    RunSeconds(0.3);
    float lowest = 1e9f;
    float leftMin = 1e9f;
    float leftMax = -1e9f;
    for (int i = 0; i < 72; ++i) {
        RunFrames(1);
        const Vec3 knee = rig->GetBone(HumanBone::LeftLowerLeg)->position();
        leftMin = std::min(leftMin, knee.z);
        leftMax = std::max(leftMax, knee.z);
        for (HumanBone foot : {HumanBone::LeftFoot, HumanBone::RightFoot})
            lowest = std::min(lowest, rig->GetBone(foot)->position().y);
    }
    EXPECT_GT(leftMax - leftMin, 0.3f);  // the knee travels back and forth
    // The foot bone sits at the ankle, so a planted foot reads as the ankle height and not as
    // zero.
    EXPECT_NEAR(lowest, HumanProportions::kAnkleHeight, 0.05f);
    EXPECT_EQ(a.transform().position(), Vector3::zero);  // in place: no root motion
}

TEST_F(HumanoidControllerTest, RunningDeliversFootfallsWhenEachFootIsForward) {
    Animator& a = MakeFigure(HumanoidAnimatorController());
    auto* rig = a.GetComponent<HumanoidRig>();
    std::vector<std::string> steps;
    std::vector<float> leadingFootZ;  // the stepping foot's lead over the other one
    // Runs while the frames are stepped and reads the bones as they stand when the event fires. It
    // captures locals by reference, so they must outlive the stepping.
    a.onEvent = [&](std::string_view name) {
        steps.emplace_back(name);
        const float left = rig->GetBone(HumanBone::LeftFoot)->position().z;
        const float right = rig->GetBone(HumanBone::RightFoot)->position().z;
        // Any name other than FootL is treated as the right foot. With the left foot at 0.3 and
        // the right at -0.2, FootL records a lead of 0.5.
        leadingFootZ.push_back(name == "FootL" ? left - right : right - left);
    };
    a.Play("Run");
    RunSeconds(2.0);
    // 2.5 steps a second, alternating feet.
    ASSERT_GE(steps.size(), 4u);
    // Two seconds at 2.5 steps a second make 5 events; 4 to 6 pass, depending on where the window
    // cuts the loop.
    EXPECT_NEAR(static_cast<float>(steps.size()), 2.0f * kRunStepsPerSecond, 1.0f);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_NE(steps[i], steps[i - 1]);
    for (float lead : leadingFootZ)
        EXPECT_GT(lead, 0.2f);
}

TEST_F(HumanoidControllerTest, TriggerControllerFollowsSpeedAndJumpsOnce) {
    // One Animator goes through the whole sequence, so each stage starts from the state the
    // previous one left.
    Animator& a = MakeFigure(HumanoidTriggerController());
    a.SetFloat("speed", 5);
    RunSeconds(0.3);
    EXPECT_TRUE(a.IsInState("Run"));
    // Speed drops to zero along with the jump, so the figure comes back to Idle and not to Run.
    a.SetFloat("speed", 0);
    a.SetTrigger("jump");
    RunSeconds(0.3);
    EXPECT_TRUE(a.IsInState("Jump"));
    // By 0.9 s after the trigger the jump is over. A trigger that stayed set would start it again.
    RunSeconds(0.6);
    EXPECT_TRUE(a.IsInState("Idle"));
    a.SetTrigger("gotShot");
    RunSeconds(1.2);
    EXPECT_TRUE(a.IsInState("Dead"));
    // Play takes effect at once, even out of Dead: no frame runs before the check.
    a.Play("Idle");
    EXPECT_TRUE(a.IsInState("Idle"));
}

}  // namespace
}  // namespace engine::test
