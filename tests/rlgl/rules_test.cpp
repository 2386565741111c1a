/*
 * Pins the numbers of the Red Light Green Light rules without starting an engine: most tests call
 * plain functions with literal inputs and compare the results with values worked out by hand.
 * Tables of cases carry the boundaries, such as a speed of exactly two or a yaw just past the
 * side. Only the kill queue holds state from call to call, so its test resets it, pushes ids and
 * then steps time forward. The last test reads the settings files of both scene names and compares
 * them with the defaults in code.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "minigames/red_light_green_light/rlgl_rules.h"
#include "minigames/red_light_green_light/rlgl_settings.h"
#include "platform/core/log.h"
#include "shell/kit/scene_settings.h"

namespace game::rlgl {
namespace {

// With no deaths each cycle is 0.35 s shorter than the last, and every death gives back 0.005 s: 5
// deaths make the step 0.325 s, while 100 turn it into a gain of 0.15 s. The result stays between
// 2.3 and 4.0 s, so 2.4 goes to 2.3 and not to 2.05.
TEST(RlglRules, GreenLightShortensCycleByCycleWithTheDeathTerm) {
    struct Case {
        int deaths;
        std::vector<float> turnOffs;  // from the first cycle's 3.8 on
    };
    const Case cases[] = {
        {0, {3.8f, 3.45f, 3.1f, 2.75f, 2.4f, 2.3f, 2.3f}},
        {5, {3.8f, 3.475f, 3.15f, 2.825f, 2.5f, 2.3f}},
        {100, {3.8f, 3.95f, 4.0f, 4.0f}},  // lengthening is capped at four seconds
    };
    for (const Case& c : cases) {
        float t = kFirstTimeTurnOff;
        // Each result is fed into the next call, so a wrong step shows in all later cycles. Entry
        // 0 is the starting value, which is why comparing begins at 1.
        for (std::size_t i = 1; i < c.turnOffs.size(); ++i) {
            t = NextTimeTurnOff(t, c.deaths);
            EXPECT_NEAR(t, c.turnOffs[i], 1e-4f) << "deaths " << c.deaths << " cycle " << i;
        }
    }
}

// A negative percentage passes through unchanged, while zero and above is moved up by 15, so no
// bot gets a value from 0 to 14.
TEST(RlglRules, BotTimersFollowTheirPercentages) {
    EXPECT_EQ(BotRunPercent(-15), -15);
    EXPECT_EQ(BotRunPercent(-1), -1);
    EXPECT_EQ(BotRunPercent(0), 15);
    EXPECT_EQ(BotRunPercent(1), 16);
    // A bot that stops 10 % early on a 3 s song stops 0.3 s before the turn (after the 0.2 s
    // pause); one that runs on 16 % is still running 0.48 s after it.
    EXPECT_NEAR(BotRunTime(3.0f, -10), 2.9f, 1e-5f);
    EXPECT_NEAR(BotRunTime(3.0f, 16), 3.68f, 1e-5f);
    // Idle time is the song stretched by the percentage plus half a second: 3 x 1.02 + 0.5 = 3.56,
    // and 3 x 1.35 + 0.5 = 4.55.
    EXPECT_NEAR(BotIdleTime(3.0f, 2), 3.56f, 1e-5f);
    EXPECT_NEAR(BotIdleTime(3.0f, 35), 4.55f, 1e-5f);
}

TEST(RlglRules, CatchingNeedsSpeedAboveTwoTheWindowAndTheZone) {
    struct Case {
        CatchCheck check;
        bool caught;
        const char* what;
    };
    // A check that ends in a catch. Each case below changes just what it names, so a failure
    // points at one condition. isBot keeps its default, which the last case relies on being true.
    const auto base = [] {
        CatchCheck c;
        c.speed = 5.0f;
        c.isCheckAndKill = true;
        c.localZ = 0.0f;
        return c;
    };
    std::vector<Case> cases;
    cases.push_back({base(), true, "running in the window"});
    {
        auto c = base();
        c.speed = 2.0f;
        cases.push_back({c, false, "exactly two units per second stands"});
    }
    {
        auto c = base();
        c.speed = 2.01f;
        cases.push_back({c, true, "just over two"});
    }
    {
        auto c = base();
        c.isCheckAndKill = false;
        cases.push_back({c, false, "the head still turning"});
    }
    {
        auto c = base();
        c.alreadyQueued = true;
        cases.push_back({c, false, "already queued this red light"});
    }
    {
        auto c = base();
        c.localZ = -90.01f;
        cases.push_back({c, false, "behind -90"});
    }
    {
        auto c = base();
        c.localZ = -90.0f;
        cases.push_back({c, true, "on -90"});
    }
    {
        auto c = base();
        c.isBot = false;
        c.isUndying = true;
        cases.push_back({c, false, "an undying player"});
    }
    {
        auto c = base();
        c.isUndying = true;
        cases.push_back({c, true, "undying spares only the player"});
    }
    for (const Case& c : cases)
        EXPECT_EQ(Catches(c.check), c.caught) << c.what;
}

TEST(RlglRules, KillQueueShootsTheFirstAfterPointThreeAndTheNextAfterPointFifteen) {
    constexpr float kStep = 0.02f;
    KillQueue queue;
    queue.Reset();
    queue.Push(4);
    queue.Push(7);
    queue.Push(4);  // once per red light
    EXPECT_EQ(queue.ids().size(), 2u);
    std::vector<std::pair<int, float>> shots;
    // Sixty steps make 1.2 s, well past the second shot due at 0.45 s. Step gives a negative
    // number when nobody is shot, so id 0 still counts as a shot. The tolerance of one step allows
    // for the delay running out between two steps.
    for (int step = 1; step <= 60; ++step) {
        if (const int id = queue.Step(kStep); id >= 0) shots.emplace_back(id, step * kStep);
    }
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].first, 4);
    EXPECT_NEAR(shots[0].second, 0.3f, kStep + 1e-4f);
    EXPECT_EQ(shots[1].first, 7);
    EXPECT_NEAR(shots[1].second, 0.45f, kStep + 1e-4f);
    EXPECT_TRUE(queue.empty());
    // The delay runs down only while someone waits: a late catch waits the 0.15 s in full.
    const float idle = queue.timeDelayKill;
    for (int i = 0; i < 20; ++i)
        queue.Step(kStep);
    EXPECT_FLOAT_EQ(queue.timeDelayKill, idle);
}

TEST(RlglRules, ClockTexts) {
    const std::pair<int, const char*> cases[] = {
        {30, "00:30"}, {10, "00:10"}, {9, "00:09"}, {1, "00:01"}, {0, "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ClockText(seconds), text);
}

// The limit lies between 1 and 2: one second left still ends the game, and so does a negative
// clock.
TEST(RlglRules, ReviveOnlyWithMoreThanASecondLeft) {
    const std::pair<int, AfterDeath> cases[] = {{-1, AfterDeath::EndGame},
                                                {0, AfterDeath::EndGame},
                                                {1, AfterDeath::EndGame},
                                                {2, AfterDeath::Revive},
                                                {25, AfterDeath::Revive}};
    for (const auto& [left, expected] : cases) {
        EXPECT_EQ(ChooseAfterDeath(left), expected) << left << " s left";
    }
}

// A yaw in the back half is mirrored to the front, then held within 80 degrees of straight ahead.
// So 135 becomes 180 - 135 = 45, 95 becomes 85 and then 80, and 265 becomes 275 and then 280.
TEST(RlglRules, ThePlayerNeverFacesBackward) {
    const std::pair<float, float> cases[] = {{0, 0},     {45, 45},   {85, 80},   {95, 80},
                                             {180, 0},   {135, 45},  {200, 340}, {265, 280},
                                             {275, 280}, {300, 300}, {359, 359}};
    for (const auto& [yaw, expected] : cases) {
        EXPECT_NEAR(ClampPlayerYaw(yaw), expected, 1e-4f) << "yaw " << yaw;
    }
}

// Speeds scale with the physics step: at 0.02 s the player has 300 x step = 6 at the start. The
// last flag of BotSpeed takes a bot from 20 down to 17.1.
TEST(RlglRules, RunningSpeeds) {
    EXPECT_NEAR(PlayerSpeed(0.02f, 0.0f), 6.0f, 1e-4f);
    EXPECT_NEAR(PlayerSpeed(0.02f, 2.0f), 18.4f, 1e-4f);
    EXPECT_NEAR(BotSpeed(0.02f, 5.0f, false), 20.0f, 1e-4f);
    EXPECT_NEAR(BotSpeed(0.02f, 5.0f, true), 17.1f, 1e-4f);  // 855 x step
    EXPECT_TRUE(IsSlowRunner(3));
    EXPECT_TRUE(IsSlowRunner(8));
    EXPECT_FALSE(IsSlowRunner(4));
}

}  // namespace
}  // namespace game::rlgl

namespace game::test {
namespace {

// The shipped settings files of both scene names load without an error and hold the numbers
// the struct's defaults have (the files are written from them).
TEST(RlglSettingsFile, TheShippedFilesLoadCleanlyAndMatchTheDefaults) {
    for (const char* scene : {"RedLightGreenLight_reskin", "RedLightGreenLight"}) {
        SCOPED_TRACE(scene);
        // The capture has to exist before the file is read, or errors logged while reading would
        // not be counted at the end.
        engine::Log::Capture log;
        const std::optional<nlohmann::json> file = ReadSceneSettingsFile(scene);
        ASSERT_TRUE(file.has_value()) << "assets/scenes/" << scene << ".json is shipped";
        RlglSettings loaded;
        EXPECT_EQ(ApplySceneSettings(*file, scene, loaded), 0);
        EXPECT_EQ(DumpSceneSettings(loaded), DumpSceneSettings(RlglSettings{}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

}  // namespace
}  // namespace game::test
