// The two scripted players: the autopilot wins through the screen and the scripted input, the
// careless tapper loses.

#include <cstdio>
#include <cstdlib>

#include "tests/tug_of_war/tug_scene_fixture.h"

#include "minigames/tug_of_war/autopilot.h"

namespace game::test {
namespace {

// Plays whole matches headless with each scripted player and checks who wins, when the result is
// told and how fast the taps come. The match tests launch a scene, advance it with RunUntil and
// read the outcome from TugEndGame, whose counters are static and outlive the scene. A test that
// plays several matches therefore sets shows back to zero between them, or the next wait would end
// at once on the old result. The first test instead checks that the gauge read off the screen
// agrees with the input's own numbers.
TEST_F(TugSceneTest, TheGaugeReadOffTheScreenMatchesTheGauge) {
    Launch(Pilot::Person);
    StartMatch();
    for (float level : {10.0f, 45.0f, 90.0f}) {
        HoldLevel(level);
        Run(kFrame);
        const GaugeReading g = ReadGauge();
        ASSERT_TRUE(g.valid);
        EXPECT_NEAR(g.needle, input().level(), 1.5f) << level;
        EXPECT_NEAR(g.bandTop, input().normalizedTop, 1.0f);
        EXPECT_NEAR(g.bandBot, input().normalizedBot, 1.0f);
    }
}

TEST_F(TugSceneTest, TheAutopilotWinsAndTheWinIsToldOnceAfterTheClosingCamera) {
    Launch(Pilot::Autopilot);
    auto* pilot = gm().GetComponent<TugAutopilot>();
    ASSERT_NE(pilot, nullptr);
    ASSERT_TRUE(RunUntil([this] { return gm().IsDecided(); }, 40.0));
    EXPECT_TRUE(gm().isWin);
    const double decidedAt = now();
    ASSERT_TRUE(RunUntil([] { return TugEndGame::shows > 0; }, 15.0));
    EXPECT_TRUE(TugEndGame::win);
    // 1 + 0.5 (blade) + 2.5 + 1 + 4 (camera).
    EXPECT_NEAR(now() - decidedAt, 9.0, 0.2);
    EXPECT_TRUE(gm().winPanel->activeSelf());
    std::printf("autopilot: %d taps, %d s left, falls %d/%d\n", pilot->taps, gm().timeCountdown,
                match().EnemyTeamFall, match().MyTeamFall);
    // A tap rate a person can keep up.
    const double played = decidedAt - 4.0;
    // The four seconds of the opening move are not play and are taken off first: a match decided
    // at 24 s counts as 20 s, which allows fewer than 170 taps.
    EXPECT_LT(pilot->taps / played, 8.5);
    // Runs on past the result to show that it is not told a second time.
    Run(5.0);
    EXPECT_EQ(TugEndGame::shows, 1);
    EXPECT_TRUE(match().teamAnims.back()->anim->GetBool("Dance")) << "dancing 3 s after the end";
}

TEST_F(TugSceneTest, TheCarelessTapperLoses) {
    for (int season : {0, 3}) {
        Launch(Pilot::Careless, season);
        ASSERT_NE(gm().GetComponent<TugCarelessPlayer>(), nullptr);
        ASSERT_TRUE(RunUntil([] { return TugEndGame::shows > 0; }, 45.0)) << season;
        EXPECT_FALSE(TugEndGame::win) << season;
        EXPECT_GT(gm().GetComponent<TugCarelessPlayer>()->taps, 20) << "it did tap, steadily";
        running.reset();
        TugEndGame::shows = 0;
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The autopilot's and the careless tapper's records over seeds 1..20 for seasons 0..8,
// printed; run only when TUG_WIN_RATES is set (it plays 360 matches).
TEST_F(TugSceneTest, AutopilotWinRatesOverSeedsAndSeasons) {
    if (std::getenv("TUG_WIN_RATES") == nullptr) GTEST_SKIP() << "set TUG_WIN_RATES to measure";
    for (int season = 0; season <= 8; ++season) {
        int wins[2] = {0, 0};
        for (Pilot pilot : {Pilot::Autopilot, Pilot::Careless}) {
            for (unsigned s = 1; s <= 20; ++s) {
                // Seeded before Launch, so that random draws made while the scene starts also
                // follow from the seed, and both pilots meet the same twenty seeds.
                engine::Random::Global().Seed(s);
                TugEndGame::shows = 0;
                Launch(pilot, season);
                ASSERT_TRUE(RunUntil([] { return TugEndGame::shows > 0; }, 60.0));
                // Slot 0 counts the autopilot's wins, slot 1 the careless tapper's.
                wins[pilot == Pilot::Careless ? 1 : 0] += TugEndGame::win ? 1 : 0;
                running.reset();
            }
        }
        std::printf("season %d: autopilot won %d of 20, careless tapper %d of 20\n", season,
                    wins[0], wins[1]);
    }
}

}  // namespace
}  // namespace game::test
