// The whole scene, played headless through the input layer.

#include <cstdio>

#include "tests/rlgl/rlgl_scene_fixture.h"

#include "minigames/red_light_green_light/autopilot.h"
#include "minigames/red_light_green_light/bomb.h"
#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/rlgl_rules.h"
#include "minigames/red_light_green_light/rlgl_scene.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"
#include "shell/core/sound.h"
#include "shell/scene_manager.h"

namespace game::test {
namespace {

// With no input at all, two seconds of frames must leave the match untouched. A contestant's index
// in the list is also its idChar, and only index 0 is a person.
TEST_F(RlglSceneTest, SceneHasTwentyContestantsAndWaitsForTheFirstTouch) {
    Launch(false);
    Run(2.0);
    ASSERT_EQ(match().listAllPlayer.size(), 20u);
    for (std::size_t i = 0; i < match().listAllPlayer.size(); ++i) {
        const PlayerBase* p = match().listAllPlayer[i].Get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->idChar, static_cast<int>(i));
        EXPECT_EQ(p->IsBot(), i != 0);
        // The catching zone begins at -90, so this also puts everyone at least 15 units outside it
        // at the start.
        EXPECT_LT(p->LocalZ(), -105.0f) << "everyone starts behind the start line";
    }
    EXPECT_FALSE(form().isStartGame) << "nothing starts before the first touch";
    EXPECT_EQ(form().txt_Time->text, "00:30");
    EXPECT_TRUE(form().obj_Hint->activeSelf());
    // The doll's cycle of green and red has not begun either.
    EXPECT_EQ(match().doll->state, Doll_State::None);
}

// Follows a win from the crossing to the popup and beyond it. The limit of 30 s equals the match
// clock, so a pilot that is too slow fails here and the message tells how far it came.
TEST_F(RlglSceneTest, AutopilotCrossesTheLineAndTheWinIsReportedOnce) {
    Launch(true);
    EXPECT_NE(match().GetComponent<RlglAutopilot>(), nullptr);
    const bool crossed = RunUntil([this] { return player().isWin; }, 30.0);
    ASSERT_TRUE(crossed) << "the autopilot reached z " << player().LocalZ();
    EXPECT_FALSE(player().IsDead());
    EXPECT_EQ(match().reviveOfferCount, 0) << "the autopilot was never caught";
    std::printf("autopilot crossed after %d red lights with %d s left\n", match().doll->turn,
                form().timeCountdown);
    // The popup is due kWinCelebration after the crossing. This short run looks inside that wait,
    // and the full wait added below then ends 0.1 s past it.
    Run(0.1);
    EXPECT_EQ(StubEndGame::shows, 0) << "a moment of celebration first";
    EXPECT_TRUE(form().obj_Confetti->activeSelf());
    EXPECT_FALSE(form().obj_ClockPanel->activeSelf()) << "the HUD leaves the doll in view";
    Run(rlgl::kWinCelebration);
    EXPECT_EQ(StubEndGame::shows, 1);
    EXPECT_TRUE(StubEndGame::win);
    EXPECT_GE(form().rank(), 1);
    // The match goes on behind the popup; closing it (the back key does) must not bring the
    // win back.
    SceneManager::ins->popup_EndGame->Close(true);
    Run(3.0);
    EXPECT_EQ(StubEndGame::shows, 1);
    // The match keeps its own count of reports, so a second report would be noticed even if no
    // popup came of it.
    EXPECT_EQ(match().endReportCount, 1);
    EXPECT_GT(match().doll->turn, 0) << "the doll keeps turning";
}

TEST_F(RlglSceneTest, TheCarelessPlayerRunsOnRedAndIsShot) {
    Launch(Pilot::Careless);
    ASSERT_TRUE(RunUntil([this] { return player().IsDead(); }, 15.0));
    // Read on the very frame the death shows, before the doll can go on to its next state.
    EXPECT_TRUE(match().doll->isCheckAndKill) << "shot while the doll watched";
    ASSERT_TRUE(RunUntil([] { return StubRevive::shows > 0; }, 3.0));
    EXPECT_EQ(StubEndGame::shows, 0);
}

// Walks through one death in order: start, red light, shot, the wait for the popup, the popup, and
// the revive. Each step begins where the one before stopped, so changing one run time moves all
// the later checks.
TEST_F(RlglSceneTest, APlayerWhoKeepsRunningOnRedIsShotAndOfferedARevive) {
    Launch(false);
    // The finger goes down once the start block is over and never comes up.
    script().AddPointerDown(1.0, {270, 300});
    ASSERT_TRUE(RunUntil([this] { return form().isStartGame; }, 2.0));
    // Six seconds leave room for the first green light of 3.8 s and the turn of the head after it.
    ASSERT_TRUE(RunUntil([this] { return match().doll->isCheckAndKill; }, 6.0));
    // Without this speed the player could not be caught, and the wait for the shot below would
    // fail for another reason.
    EXPECT_GT(player().Speed(), rlgl::kCatchSpeed);
    ASSERT_TRUE(RunUntil([this] { return player().IsDead(); }, 1.0))
        << "shot about 0.3 s after the doll starts watching";
    EXPECT_TRUE(form().obj_EffectDie->activeSelf());
    EXPECT_EQ(StubRevive::shows, 0);
    // Stops 0.1 s short of the 1.5 s between shot and popup; the 0.2 s run further down goes past
    // it.
    Run(1.4);
    EXPECT_EQ(StubRevive::shows, 0);
    // The song is playing as the popup opens.
    SoundObject* song = match().doll->audioSing.Get();
    ASSERT_NE(song, nullptr);
    // Started by hand, since a pause can only be seen on a source that is playing.
    song->PlaySound(0);
    ASSERT_TRUE(song->source()->isPlaying());
    Run(0.2);
    EXPECT_EQ(StubRevive::shows, 1) << "1.5 s after the shot, with time left on the clock";
    EXPECT_EQ(StubEndGame::shows, 0);
    EXPECT_TRUE(song->source()->isPaused()) << "the doll's song holds while the popup is open";
    ASSERT_TRUE(StubRevive::lastAction);
    // Calling the stored action stands for accepting the revive. Control and song come back within
    // the call itself, while the death and the running pose are checked after some frames have
    // run.
    StubRevive::lastAction();
    EXPECT_TRUE(player().isCanControl);
    EXPECT_FALSE(song->source()->isPaused());
    Run(0.1);
    EXPECT_FALSE(player().IsDead());
    EXPECT_EQ(player().ani, Ani_State::Run) << "the held finger runs on";
}

// A tap is enough: the clock goes on after the finger is up.
TEST_F(RlglSceneTest, TheClockCountsDownFromTheFirstTouchAndTurnsRedAtTen) {
    Launch(false);
    script().AddTap(1.0, {270, 300});
    ASSERT_TRUE(RunUntil([this] { return form().isStartGame; }, 2.0));
    // Twenty-one waits take 30 down to 9. The extra half second takes up the small overshoot of
    // each wait, and the twenty-second cannot end before 22 s.
    Run(21.5);  // each one-second wait ends on the first frame past it
    EXPECT_EQ(form().timeCountdown, 9);
    EXPECT_EQ(form().txt_Time->text, "00:09");
    EXPECT_GT(form().txt_Time->color.r, 0.9f);
    EXPECT_LT(form().txt_Time->color.g, 0.3f);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Undying keeps a red light from ending the run, so only the slowing down is measured. It is set
// after Launch because the GameManager is made there.
TEST_F(RlglSceneTest, AReleasedRunnerStandsWithinAboutASixthOfASecond) {
    Launch(false);
    GameManager::ins->isUndying = true;
    script().AddPointerDown(1.0, {270, 300});
    ASSERT_TRUE(RunUntil([this] { return form().isStartGame; }, 2.0));
    Run(1.5);
    ASSERT_GT(player().Speed(), 3.0f * rlgl::kCatchSpeed) << "running at full speed";
    script().Release();
    const double releasedAt = running->clock().time();
    // Being at the limit already counts as standing, because a catch needs a speed above it. The
    // time is read on whole frames, hence a bound slightly over a sixth of a second.
    ASSERT_TRUE(RunUntil([this] { return player().Speed() <= rlgl::kCatchSpeed; }, 1.0));
    EXPECT_LE(running->clock().time() - releasedAt, 0.17);
}

// Two muted players who watch the screen: one lets go as the turn sign shows, and lives; the
// other keeps running when the red sign shows, and is shot.
TEST_F(RlglSceneTest, LettingGoOnTheTurnSignIsSafeAndRunningOnPastTheRedSignIsNot) {
    for (const bool runsOn : {false, true}) {
        SCOPED_TRACE(runsOn ? "runs on after the red sign" : "lets go on the turn sign");
        // Each pass gets a new engine and the same random seed, so the two runs differ only in the
        // release. The first pass tears down a fixture that has not launched anything yet.
        TearDown();
        SetUp();
        Launch(false);
        script().AddPointerDown(1.0, {270, 300});
        ASSERT_TRUE(RunUntil([this] { return form().isStartGame; }, 2.0));
        ASSERT_TRUE(RunUntil([this] { return form().obj_TurnCue->activeSelf(); }, 10.0))
            << "the head's turn shows on the screen";
        EXPECT_FALSE(match().doll->isCheckAndKill) << "the sign comes before the watching";
        if (!runsOn) script().Release();
        ASSERT_TRUE(RunUntil([this] { return form().obj_ImgRedLight->activeSelf(); }, 1.0));
        EXPECT_FALSE(form().obj_TurnCue->activeSelf());
        // Long enough for the 0.3 s delay of the shot, yet over before the revive popup would open
        // 1.5 s after it.
        Run(1.2);
        EXPECT_EQ(player().IsDead(), runsOn);
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The doll is picked by the number of victories modulo the number of variants. With three
// variants, seasons 0, 1, 2, 3 and 7 give dolls 0, 1, 2, 0 and 1, so the last two check the wrap.
TEST_F(RlglSceneTest, EachSeasonRacesAgainstItsOwnDollAndNoBombStandsInTheRace) {
    Launch(false);
    for (const int season : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(season);
        // Set before the load, as the doll is chosen for the scene being loaded. The engine stays
        // the same throughout, so each load also has to replace the match of the season before.
        DataManager::ins->gameSave.victoryAllCount = season;
        ASSERT_TRUE(running->LoadSceneNow("RedLightGreenLight_reskin"));
        Run(0.1);
        const int expected = season % DollVariantCount();
        ASSERT_TRUE(match().doll);
        EXPECT_EQ(match().doll->gameObject().name(), "Doll" + std::to_string(expected));
        int shown = 0;
        for (const auto& doll : match().lstDoll)
            shown += doll && doll->gameObject().activeSelf();
        EXPECT_EQ(shown, 1) << "one doll at a time";
        EXPECT_EQ(running->world().FindObjectOfType<Bomb>(true), nullptr);
    }
    // At least three variants are needed for seasons 0 to 2 to show three different dolls.
    EXPECT_GE(DollVariantCount(), 3);
}

}  // namespace
}  // namespace game::test
