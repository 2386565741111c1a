// Whole races headless: the autopilot wins each track on a fixed seed without dying; the
// careless player, who never steers, runs into the first blade, and again after its revive.

#include <cstdio>

#include "tests/craft_runner/craft_scene_fixture.h"

#include "minigames/craft_runner/autopilot.h"
#include "minigames/craft_runner/craft_settings.h"
#include "platform/core/world.h"
#include "shell/minigame_session.h"

namespace game::test {
namespace {

TEST_F(CraftSceneTest, TheAutopilotWinsEveryTrackWithoutDying) {
    // Season counts 0, 1 and 2 select a different track each when there are three.
    for (int seasons = 0; seasons < 3; ++seasons) {
        Launch(Pilot::Autopilot, seasons, 7);
        const CraftAutopilot* pilot = manager().GetComponent<CraftAutopilot>();
        ASSERT_NE(pilot, nullptr);
        EXPECT_EQ(manager().GetComponent<CraftCarelessPlayer>(), nullptr);
        // The stub's counter is static, so the lambda captures nothing. It has to stand at zero
        // when each pass begins, or this wait would end at once.
        const bool won = RunUntil([] { return CraftStubEndGame::shows > 0; }, 90.0);
        ASSERT_TRUE(won) << "track " << manager().trackIndex << ": the runner reached z "
                         << player().transform().position().z;
        EXPECT_TRUE(CraftStubEndGame::win) << "track " << manager().trackIndex;
        EXPECT_EQ(player().deaths, 0) << "track " << manager().trackIndex;
        EXPECT_EQ(CraftStubRevive::shows, 0);
        EXPECT_GE(player().checkpoints, 2) << "it ran through the checkpoints";
        EXPECT_EQ(player().jumps, 1) << "and jumped the gap";
        std::printf("track %d: won with %.1f s left, rank %d, %d stops\n", manager().trackIndex,
                    manager().timeValue, form().rank(), pilot->stops);
        // Another second of play gives a repeated report time to show up.
        Run(1.0);
        EXPECT_EQ(CraftStubEndGame::shows, 1) << "the win is reported once";
        // One test body covers several launches, so the fixture is torn down and rebuilt by hand.
        // Ending on SetUp leaves a live fixture for the TearDown that GoogleTest runs after the
        // body.
        TearDown();
        SetUp();
    }
}

TEST_F(CraftSceneTest, AfterARevivePastACheckpointTheAutopilotStillWins) {
    for (int seasons : {0, 2}) {
        Launch(Pilot::Autopilot, seasons, 3);
        ASSERT_TRUE(RunUntil([this] { return player().checkpoints >= 1; }, 30.0));
        // Carries the runner on beyond the flag, so the position check after the revive shows that
        // it was moved back.
        Run(0.3);
        // Copied before the death so the later comparison does not depend on what the revive does
        // to the player's own field.
        const engine::Vec3 flag = player().checkPoint;
        player().TakeDame();  // as if a blade caught it
        ASSERT_TRUE(RunUntil([] { return CraftStubRevive::shows > 0; }, 2.0));
        // Plays the part of the popup: first the action the race handed over, then the notice to
        // the session that the popup closed with a revive.
        CraftStubRevive::lastAction();
        MiniGameSession::Current()->ReviveClosed(true);
        EXPECT_NEAR(player().transform().position().z, flag.z, 1e-3f);
        ASSERT_TRUE(RunUntil([] { return CraftStubEndGame::shows > 0; }, 90.0))
            << "track " << manager().trackIndex << ": the runner reached z "
            << player().transform().position().z;
        EXPECT_TRUE(CraftStubEndGame::win) << "track " << manager().trackIndex;
        // Exactly the one death forced above; the rest of the race must be clean.
        EXPECT_EQ(player().deaths, 1) << "track " << manager().trackIndex;
        TearDown();
        SetUp();
    }
}

TEST_F(CraftSceneTest, TheCarelessPlayerRunsIntoTheBladesAndLoses) {
    // Runs the two season counts that pick the first and last of three tracks.
    for (int seasons : {0, 2}) {
        Launch(Pilot::Careless, seasons, 5);
        ASSERT_NE(manager().GetComponent<CraftCarelessPlayer>(), nullptr);
        ASSERT_TRUE(RunUntil([this] { return player().IsDead(); }, 15.0));
        // A death alone does not finish the race; the revive offer comes first.
        EXPECT_FALSE(manager().finished());
        ASSERT_TRUE(RunUntil([] { return CraftStubRevive::shows > 0; }, 2.0));
        // Checked here because the action is called a few lines below.
        ASSERT_TRUE(CraftStubRevive::lastAction);
        EXPECT_EQ(player().checkpoints, 0);
        CraftStubRevive::lastAction();  // revived at the start, it runs straight in again
        MiniGameSession::Current()->ReviveClosed(true);
        EXPECT_NEAR(player().transform().position().z, CraftSettings{}.playerStart.z, 1e-3f)
            << "no checkpoint taken: back on the start";
        // Waits on the death count, not on IsDead, so the first death cannot satisfy it.
        ASSERT_TRUE(RunUntil([this] { return player().deaths >= 2; }, 15.0));
        // The counter is cumulative, so the second popup shows as a value above 1.
        ASSERT_TRUE(RunUntil([] { return CraftStubRevive::shows > 1; }, 2.0));
        EXPECT_EQ(CraftStubEndGame::shows, 0) << "the loss is the revive popup's to report";
        EXPECT_FALSE(manager().finished()) << "track " << manager().trackIndex;
        EXPECT_LT(player().transform().position().z, 30.0f) << "it never got far";
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace game::test
