// The scripted players: the autopilot wins each variant on a fixed seed (accepting one revive,
// as the autoplay does), and the careless player who never stops loses the final.

#include "tests/move_stop_move/msm_scene_fixture.h"

namespace game::test {
namespace {

// Plays until the end-of-game popup; the first revive offer is taken, a second one given up.
bool PlayOut(const std::function<bool(const std::function<bool()>&, double)>& until, double limit) {
    int revives = 0;
    for (;;) {
        const bool ended = until(
            [&] { return MsmStubEndGame::shows > 0 || MsmStubRevive::shows > revives; }, limit);
        if (!ended) return false;
        if (MsmStubEndGame::shows > 0) return true;
        ++revives;
        if (revives == 1) {
            if (!MsmStubRevive::Accept()) return false;
        } else {
            MsmStubRevive::Refuse();
        }
    }
}

class MsmPilotTest : public MsmSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MsmPilotTest, TheAutopilotWinsOnAFixedSeed) {
    Launch(GetParam(), Pilot::Autopilot, 4);
    ASSERT_TRUE(PlayOut([this](const std::function<bool()>& d, double l) { return RunUntil(d, l); },
                        200.0));
    EXPECT_TRUE(MsmStubEndGame::win) << GetParam();
    EXPECT_GT(manager().GetCountAlive(), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, MsmPilotTest,
                         ::testing::Values("MoveStopMove_ios", "MoveStopMove_dark_ios",
                                           "MoveStopMove_End_ios"));

TEST_F(MsmSceneTest, TheCarelessPlayerWhoNeverStopsLosesTheFinal) {
    Launch("MoveStopMove_End_ios", Pilot::Careless, 4);
    ASSERT_TRUE(PlayOut([this](const std::function<bool()>& d, double l) { return RunUntil(d, l); },
                        300.0));
    EXPECT_FALSE(MsmStubEndGame::win);
    EXPECT_EQ(MsmStubRevive::shows, 2) << "killed, revived and killed again";
}

}  // namespace
}  // namespace game::test
