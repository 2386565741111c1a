// Loop counts and kinds, and endless spins.

#include <cmath>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine::test {
namespace {

// Holds one animated number and its callback counters, shared by the tweens a test makes one after
// another.
class TweenLoopsTest : public TweenTest {
  protected:
    float value = 0.0f;
    int steps = 0;
    int completions = 0;

    // The tween reads its start from `value`, so whatever an earlier tween left there becomes the
    // new start. The callbacks write to the fixture's counters, which a test resets itself when it
    // makes several tweens.
    Tween MakeLinear(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float x) { value = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStepComplete([this] { ++steps; })
            .OnComplete([this] { ++completions; });
    }
};

TEST_F(TweenLoopsTest, LoopKindsFollowTheirRule) {
    struct Case {
        LoopType type;
        int loops;
        float atOneSecond;  // into 0.4 s loops: half way through loop 3
        float atEnd;
    };
    // With three loops the third is half done at 1.0 s. Restart and Yoyo then run 0 to 1 and show
    // 0.5, while Incremental adds the two finished loops and shows 2.5.
    const std::vector<Case> cases = {
        {LoopType::Restart, 3, 0.5f, 1.0f},
        {LoopType::Yoyo, 3, 0.5f, 1.0f},
        {LoopType::Yoyo, 2, 0.0f, 0.0f},  // two loops: there and back; stays at the start
        {LoopType::Incremental, 3, 2.5f, 3.0f},
    };
    for (const Case& c : cases) {
        // Without this reset the next case would start from the previous end value, such as 3
        // after Incremental.
        value = 0;
        steps = completions = 0;
        Tween t = MakeLinear(1.0f, 0.4f).SetLoops(c.loops, c.type);
        RunSeconds(0.6);
        const float mid = value;
        // 0.6 s is one and a half loops, so one step has been reported.
        EXPECT_EQ(steps, 1);
        if (c.type == LoopType::Yoyo) {
            EXPECT_NEAR(mid, 0.5f, kTolerance) << "the second yoyo loop runs back";
        }
        RunSeconds(0.4);
        // The two-loop case ended at 0.8 s, so it has no middle to look at here.
        if (c.loops == 3) {
            EXPECT_NEAR(value, c.atOneSecond, kTolerance);
        }
        RunSeconds(0.2);
        EXPECT_NEAR(value, c.atEnd, kTolerance) << static_cast<int>(c.type) << "x" << c.loops;
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completions, 1);
        // Runs well past the end to show that a finished tween neither steps again nor stays
        // active.
        RunSeconds(0.5);
        EXPECT_EQ(steps, c.loops) << "nothing runs after the last loop";
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenLoopsTest, DefaultLoopTypeAppliesToTheOneArgumentForm) {
    // Set before SetLoops is called without a type. Yoyo brings the value back to 0, where Restart
    // would leave it at 1. The manager belongs to this test's engine, so the setting does not
    // reach other tests.
    tweens.defaultLoopType = LoopType::Yoyo;
    MakeLinear(1.0f, 0.5f).SetLoops(2);
    RunSeconds(1.0);
    EXPECT_NEAR(value, 0.0f, kTolerance);
}

// Angle in degrees turned between two rotations.
float TurnBetween(Quat a, Quat b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
    // keeps rounding from pushing acos out of its domain, which would give NaN. The dot product is
    // the cosine of half the angle, so the result is doubled.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

TEST_F(TweenLoopsTest, EndlessSpinsTurnAtAnEvenRateAcrossLoopBoundaries) {
    struct Case {
        RotateMode mode;
        bool local;
        Vec3 by;
    };
    const std::vector<Case> cases = {
        {RotateMode::FastBeyond360, false, {0, 360, 0}},
        {RotateMode::WorldAxisAdd, false, {0, 360, 0}},
        {RotateMode::LocalAxisAdd, true, {0, 0, 360}},
        {RotateMode::FastBeyond360, true, {0, 0, -360}},
    };
    // Measures each frame's turn over three full loops. A pause or a jump where one loop meets the
    // next would show in the smallest or largest turn, even if the average were right.
    for (const Case& c : cases) {
        Transform& blade = MakeObject("blade");
        Tween spin = (c.local ? DOLocalRotate(blade, c.by, 1.0f, c.mode)
                              : DORotate(blade, c.by, 1.0f, c.mode))
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, LoopType::Restart);
        // One frame to get the spin going. It also puts the total at 271 frames, just past the
        // third loop's end, so CompletedLoops is clearly 3.
        RunFrames(1);
        const float perFrame = 360.0f / 90.0f;
        float smallest = 1e9f;
        float largest = 0.0f;
        for (int frame = 0; frame < 3 * 90; ++frame) {
            const Quat before = blade.rotation();
            RunFrames(1);
            const float turned = TurnBetween(before, blade.rotation());
            smallest = std::min(smallest, turned);
            largest = std::max(largest, turned);
        }
        EXPECT_NEAR(smallest, perFrame, 0.05f) << static_cast<int>(c.mode);
        EXPECT_NEAR(largest, perFrame, 0.05f) << static_cast<int>(c.mode);
        EXPECT_TRUE(spin.IsPlaying());
        EXPECT_EQ(spin.CompletedLoops(), 3);
        // An endless tween never finishes by itself and would keep running through the following
        // cases.
        spin.Kill();
    }
}

TEST_F(TweenLoopsTest, SpinAboutWorldYAfterTenAndAHalfTurnsFacesBack) {
    Transform& t = MakeObject("t");
    DORotate(t, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    // Ten whole turns cancel out and half a turn remains, so forward goes from +z to -z.
    RunSeconds(10.5);
    EXPECT_VEC3_NEAR(t.forward(), {0, 0, -1}, 1e-2f);
}

TEST_F(TweenLoopsTest, ShortestPathRotationTakesTheNearWay) {
    Transform& t = MakeObject("t");
    t.SetEulerAngles({0, 350, 0});
    // With no mode given the shorter arc is taken: 20 degrees up through 360, not 340 down. Half
    // way is 360, which has to read back as about 0.
    DORotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    RunSeconds(0.5);
    EXPECT_NEAR(t.eulerAngles().y, 0.0f, 0.1f) << "350 -> 10 passes through 0, not 180";
}

}  // namespace
}  // namespace engine::test
