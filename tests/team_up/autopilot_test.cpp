// The autopilot plays the real scene headless and wins; the careless player loses. Win rates
// over seeds and seasons are printed (TEAM_UP_SEEDS=n widens the sweep), never asserted beyond
// the fixed seed.

#include <cstdio>
#include <cstdlib>

#include "minigames/team_up/autopilot.h"
#include "tests/team_up/team_up_scene_fixture.h"

namespace game::test {
namespace {

// Plays one scene to its first result: 1 a win, 0 a loss or a revive asked for, -1 nothing.
int PlayOnce(TeamUpSceneTest& t, Pilot pilot, int season) {
    t.Launch(pilot, {}, season);
    const bool decided =
        t.RunUntil([&] { return StubEndGame::shows > 0 || StubRevive::shows > 0; }, 200.0);
    if (!decided) return -1;
    return StubEndGame::shows > 0 && StubEndGame::win ? 1 : 0;
}

TEST_F(TeamUpSceneTest, TheAutopilotWinsOnAFixedSeed) {
    seed = 3;
    ASSERT_EQ(PlayOnce(*this, Pilot::Autopilot, 0), 1);
    EXPECT_EQ(StubEndGame::shows, 1);
    EXPECT_EQ(StubRevive::shows, 0);
    EXPECT_EQ(gm().wave, 1);
    EXPECT_TRUE(gm().playerAlive);
    EXPECT_LE(gm().aliveCount, 25 - 2 * 4);
    const auto* pilot = gm().GetComponent<TeamUpAutopilot>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_GE(pilot->readyClicks, 1);
}

TEST_F(TeamUpSceneTest, TheCarelessPlayerIsEliminatedInTheFirstWave) {
    ASSERT_EQ(PlayOnce(*this, Pilot::Careless, 0), 0);
    EXPECT_EQ(StubRevive::shows, 1);
    EXPECT_EQ(StubEndGame::shows, 0);
    EXPECT_EQ(gm().wavesEnded(), 1);
    EXPECT_FALSE(gm().playerAlive);
}

TEST_F(TeamUpSceneTest, WinRateOverSeedsAndSeasons) {
    const char* wide = std::getenv("TEAM_UP_SEEDS");
    const int seeds = wide != nullptr ? std::atoi(wide) : 4;
    for (int season : {0, 1}) {
        int wins = 0;
        for (int s = 1; s <= seeds; ++s) {
            seed = static_cast<std::uint64_t>(s);
            const int result = PlayOnce(*this, Pilot::Autopilot, season);
            wins += result == 1;
            std::printf("team up autopilot: season %d seed %d %s (waves ended %d, alive %d)\n",
                        season, s, result == 1 ? "win" : "loss", gm().wavesEnded(),
                        gm().aliveCount);
            TearDown();
            SetUp();
        }
        std::printf("team up autopilot: season %d won %d of %d\n", season, wins, seeds);
    }
}

}  // namespace
}  // namespace game::test
