/*
 * Runs the lucky wheel's controller in a bare scene with one wheel and one arrow, stepping frames
 * by hand. The wheel's z angle decides everything: it falls into one of eight sectors of 45
 * degrees, and the first 16 degrees of each sector are a peg that pushes the pointer aside. A spin
 * draws a random angle in the chosen sector, turns there over many frames, eases on if it stopped
 * on the peg, and only then reports. Tests of resting angles set the wheel directly, while spin
 * tests must run enough frames for both stages.
 */
#include "shell/home/lucky_wheel.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/tween_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"

namespace game::test {
namespace {

class LuckyWheelTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        engine::TweenManager::Install(running);
        running.scenes().Register("Wheel", [](engine::World& world) {
            engine::GameObject& root = world.CreateObject("LuckyWheel");
            engine::GameObject& wheel = world.CreateObject("Wheel", &root.transform());
            engine::GameObject& arrow = world.CreateObject("Arrow", &root.transform());
            auto& c = root.AddComponent<LuckyWheelController>();
            c.Wheel = engine::Ref<engine::GameObject>(wheel);
            c.Arrow = engine::Ref<engine::GameObject>(arrow);
        });
        ASSERT_TRUE(running.LoadSceneNow("Wheel"));
        running.Frame(kStep);
        controller = running.world().FindObjectOfType<LuckyWheelController>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(controller, nullptr);
    }
    void Run(double seconds) {
        // Adding one half before the cast rounds to the nearest frame, so a product just under a
        // whole number does not lose one: 10.2 s is 612 frames.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) {
            running.Frame(kStep);
        }
    }
    void SetWheel(float degrees) {
        controller->Wheel->transform().SetLocalEulerAngles({0, 0, degrees});
    }
    // Angles above 180 are turned into negative ones, so a pointer slightly on the other side of
    // rest reads as -1 and not 359, and the comparisons near zero work.
    float Arrow() {
        const float z = controller->Arrow->transform().localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }

    engine::Engine running;
    LuckyWheelController* controller = nullptr;
};

TEST_F(LuckyWheelTest, RewardIndexOfTheWheelAngleReadBack) {
    struct Case {
        float set;
        int index;
    };
    // Sectors include their lower border and not their upper one: 44.5 is still sector 0 and 45 is
    // sector 1. Angles outside one turn wrap first, so -1 reads as 359 in sector 7, and -2160 + 61
    // is six turns back from 61 in sector 1.
    const Case cases[] = {{0, 0},   {1, 0},   {44, 0},  {44.5f, 0},     {45, 1},
                          {46, 1},  {90, 2},  {135, 3}, {180, 4},       {225, 5},
                          {270, 6}, {315, 7}, {359, 7}, {359.9f, 7},    {360, 0},
                          {-1, 7},  {-45, 7}, {405, 1}, {-2160 + 61, 1}};
    for (const Case& c : cases) {
        SetWheel(c.set);
        const float readBack = controller->WheelAngle();
        EXPECT_GE(readBack, 0.0f);
        EXPECT_LT(readBack, 360.0f);
        EXPECT_EQ(controller->GetIndexReward(), c.index) << "set " << c.set << " read " << readBack;
    }
}

TEST_F(LuckyWheelTest, PegUnderThePointer) {
    struct Case {
        float angle;
        int peg;
    };
    // A peg fills the first 16 degrees of its sector and the rest gives -1. 330.5 is 15.5 into
    // sector 7 and on its peg; 331.5 is 16.5 in and past it.
    const Case cases[] = {{0, 0},      {15.5f, 0},  {16.5f, -1}, {30, -1},     {45.5f, 1}, {60, 1},
                          {61.5f, -1}, {315.5f, 7}, {330.5f, 7}, {331.5f, -1}, {359, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LuckyWheelController::PointForAngle(c.angle), c.peg) << c.angle;
        SetWheel(c.angle);
        EXPECT_EQ(controller->GetPoint(), c.peg) << c.angle;
    }
}

TEST_F(LuckyWheelTest, PegPushesThePointerAndReleasesItLinearly) {
    // The push fades evenly from 65 degrees at the start of the peg to 0 at its end. At 98 the
    // wheel is 8 of 16 degrees into peg 2, so half of 65 remains.
    EXPECT_FLOAT_EQ(LuckyWheelController::PointerAngleOnPeg(90, 2), 65.0f);
    EXPECT_FLOAT_EQ(LuckyWheelController::PointerAngleOnPeg(98, 2), 32.5f);
    EXPECT_FLOAT_EQ(LuckyWheelController::PointerAngleOnPeg(106, 2), 0.0f);

    SetWheel(94);
    running.Frame(kStep);
    // Four degrees into the peg leave 0.75 of the push, 48.75 degrees, and one frame is enough to
    // apply it in full.
    EXPECT_NEAR(Arrow(), (4 * -0.0625f + 1) * 65, 0.05f);
    SetWheel(120);  // off the peg: the pointer falls back a quarter per frame
    running.Frame(kStep);
    EXPECT_NEAR(Arrow(), 48.75f * 0.75f, 0.05f);
    Run(1.0);
    EXPECT_NEAR(Arrow(), 0.0f, 0.01f);
}

TEST_F(LuckyWheelTest, RandomRewardAnglesStayInsideTheirSector) {
    for (int sector = 0; sector < LuckyWheelController::kSectors; ++sector) {
        int low = 1000, high = -1000;
        for (int i = 0; i < 400; ++i) {
            const int a = controller->GetRandomAngleReward(sector);
            low = std::min(low, a);
            high = std::max(high, a);
            EXPECT_EQ(LuckyWheelController::IndexRewardForAngle(static_cast<float>(a)), sector);
        }
        // Both ends have to turn up among the draws. Sector 2 gives whole degrees from 91 to 134,
        // so a spin does not aim at the border between two sectors.
        EXPECT_EQ(low, 45 * sector + 1);
        EXPECT_EQ(high, 45 * sector + 44);
    }
}

TEST_F(LuckyWheelTest, SpinLandsOnTheChosenSectorAndReportsOnce) {
    for (int sector = 0; sector < LuckyWheelController::kSectors; ++sector) {
        // A fixed seed for each sector makes the drawn angle, and so a failure, repeatable.
        engine::Random::InitState(100 + static_cast<std::uint64_t>(sector));
        int reports = 0, reported = -1;
        controller->OnSpin(sector, [&](int index) {
            ++reports;
            reported = index;
        });
        EXPECT_TRUE(controller->isSpinning());
        Run(5.0);
        EXPECT_EQ(reports, 0) << "still turning";
        Run(8.0);
        ASSERT_EQ(reports, 1) << "sector " << sector;
        EXPECT_EQ(reported, sector);
        EXPECT_FALSE(controller->isSpinning());
        EXPECT_EQ(controller->GetIndexReward(), sector);
        // The stop is measured from the start of its sector. It lies between 16, where the peg
        // ends, and 44, the largest draw, with 0.01 allowed for rounding.
        const float into = controller->WheelAngle() - 45.0f * static_cast<float>(sector);
        EXPECT_GE(into, 15.99f) << "a stop on the peg eases on past it";
        EXPECT_LE(into, 44.01f);
    }
}

TEST_F(LuckyWheelTest, ASpinEndingOnThePegEasesOnBeforeReporting) {
    // Find a seed whose random angle falls on the peg of sector 3 (48..60).
    std::uint64_t seed = 1;
    for (;; ++seed) {
        engine::Random::InitState(seed);
        if (controller->GetRandomAngleReward(3) < 45 * 3 + 16) break;
    }
    // The search used up a draw, so the same seed is set again and OnSpin draws the very angle
    // that was found.
    engine::Random::InitState(seed);
    int reports = 0;
    controller->OnSpin(3, [&](int) { ++reports; });
    Run(10.2);
    EXPECT_EQ(reports, 0) << "on the peg: the 2 s ease-on comes first";
    EXPECT_EQ(controller->GetPoint(), 3);
    Run(2.5);
    EXPECT_EQ(reports, 1);
    // The ease-on ends exactly where the peg does: 135 + 16 = 151.
    EXPECT_NEAR(controller->WheelAngle(), 45.0f * 3 + 16, 0.01f);
}

TEST_F(LuckyWheelTest, AnIndexOutsideTheWheelTurnsNothing) {
    // -1 and 8 lie just outside the valid 0 to 7. A refused spin leaves the wheel where it was and
    // does not call back, so a caller must not wait for the report.
    for (int bad : {-1, 8, 100}) {
        SetWheel(10);
        bool called = false;
        controller->OnSpin(bad, [&](int) { called = true; });
        EXPECT_FALSE(controller->isSpinning());
        Run(12.0);
        EXPECT_FALSE(called);
        EXPECT_NEAR(controller->WheelAngle(), 10.0f, 0.01f);
    }
}

}  // namespace
}  // namespace game::test
