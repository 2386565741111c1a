/*
 * Takes the revive popup through its ways out: the countdown running dry, the lose button, a
 * rewarded ad that plays or fails, and the back key. A test launches a game, opens the popup, lets
 * time pass with Run and then reads the popup's texts, the pause flag, the time scale or the save.
 * Launch has to come first, since nav(), save() and revive() work on the running game. Giving up
 * leads to the end popup, while reviving runs the callback and goes back to play.
 */
#include "common/timer.h"
#include "platform/services/ad_network.h"
#include "tests/popups/popup_fixture.h"

namespace game::test {
namespace {

class ReviveTest : public PopupTest {};

TEST_F(ReviveTest, TheCountdownRunsOnRealTimeWhileTheGameStandsStillThenGivesUp) {
    Launch([](GameSave& s) { s.dieCount_levelCur = 0; });
    int revived = 0;
    bool gameTimerFired = false;
    // This timer counts game time, so it must stay silent while the popup holds the time scale at
    // 0 and fire soon after play goes on.
    Timer::Schedule(*nav().formCurrent, 0.2f, [&] { gameTimerFired = true; });
    nav().ShowPopup_Revive([&] { ++revived; });
    Popup_Revive& popup = *revive();
    running->Frame(kStep);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(nav().isPause);
    EXPECT_EQ(TextOf(popup.txt_Time), "3");
    EXPECT_EQ(TextOf(popup.txt_Money), "200");
    EXPECT_EQ(save().dieCount_levelCur, 1);
    EXPECT_EQ(soundsPaused, 1);

    Run(0.5);  // checks fall between the steps
    // The checks fall at about 1.5, 2.5 and 3.5 s, half a second after the text changes, so a
    // frame more or less does not matter.
    for (const char* shown : {"2", "1", "0"}) {
        Run(1.0);
        EXPECT_EQ(TextOf(popup.txt_Time), shown);
        EXPECT_TRUE(Shows(&popup));
    }
    EXPECT_FALSE(gameTimerFired) << "game time stood still for three seconds";
    Run(1.0);  // the step after 0 gives up, behind an interstitial
    EXPECT_TRUE(popup.IsLeaving());
    Run(0.8);
    EXPECT_FALSE(Shows(&popup));
    ASSERT_TRUE(Shows(endGame()));
    EXPECT_FALSE(endGame()->isWin);
    EXPECT_TRUE(endGame()->isLoseItRevive);
    EXPECT_FALSE(nav().isPause);
    // The timer still needs 0.2 s of game time, so 0.3 s is enough once the time scale is back at
    // 1.
    Run(0.3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gameTimerFired);
    EXPECT_EQ(revived, 0);
    EXPECT_EQ(reborn, 0);
    EXPECT_EQ(soundsResumed, 1);
    EXPECT_EQ(save().dieCount_levelCur, 1) << "the death is counted once";
}

TEST_F(ReviveTest, WithoutTheRemoteSwitchGivingUpOpensTheEndAtOnce) {
    Launch();
    DataManager::ins->Enable_ShowInterPopupRevive = false;
    nav().ShowPopup_Revive({});
    // With the switch off the end popup must be there when this call returns, which is why no Run
    // follows.
    revive()->Btn_LoseIt();
    EXPECT_TRUE(Shows(endGame()));
    EXPECT_FALSE(Shows(revive()));
}

TEST_F(ReviveTest, AWatchedAdRevivesOnceAndIsReportedOnlyWhenAnAdWasWatched) {
    struct Case {
        bool skipAds;
        std::size_t reports;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.skipAds ? "rewards without ads" : "real ad");
        if (running) running->SendApplicationQuit();
        running.reset();
        skipAds = c.skipAds;
        // Counted afresh, so that both passes can expect exactly 1.
        reborn = 0;
        Launch();
        int revived = 0;
        nav().ShowPopup_Revive([&] { ++revived; });
        Popup_Revive& popup = *revive();
        popup.Btn_ReviveByAds();
        Run(0.2);
        // With ads skipped there is no ad playing to look at, so the frozen countdown is checked
        // for the real ad alone.
        if (!c.skipAds) {
            EXPECT_TRUE(popup.isWacthingVideoAds);
            EXPECT_EQ(TextOf(popup.txt_Time), "3") << "frozen while the ad plays";
        }
        Run(1.5);
        EXPECT_EQ(revived, 1);
        EXPECT_EQ(reborn, 1);
        EXPECT_FALSE(Shows(&popup));
        EXPECT_FALSE(nav().isPause);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Shows(endGame()));
        popup.Btn_ReviveByAds();  // a late second tap
        Run(1.5);
        EXPECT_EQ(revived, 1) << "the callback runs at most once";
        EXPECT_EQ(Events("ads_reward_complete").size(), c.reports);
        if (c.reports == 1) {
            EXPECT_EQ(Param(Events("ads_reward_complete")[0], "placement"), "Revive By Ads");
        }
    }
}

TEST_F(ReviveTest, AnAdThatFailsLetsTheCountdownGoOnWhereItStood) {
    Launch();
    nav().ShowPopup_Revive({});
    Popup_Revive& popup = *revive();
    Run(1.5);
    EXPECT_EQ(TextOf(popup.txt_Time), "2");
    // The failure has to be scripted before the button asks for the ad.
    running->Get<engine::AdNetwork>()->script().FailNextShow({engine::AdErrorCode::Internal, "x"});
    popup.Btn_ReviveByAds();
    Run(0.3);
    EXPECT_FALSE(popup.isWacthingVideoAds);
    Run(1.0);
    // A countdown begun again at 3 would show 2 after these 1.3 s, and one left frozen would show
    // 2 as well.
    EXPECT_EQ(TextOf(popup.txt_Time), "1");
    EXPECT_TRUE(Events("ads_reward_complete").empty());
}

TEST_F(ReviveTest, TheBackKeyGivesUpOnceAndNeverRevives) {
    Launch();
    DataManager::ins->Enable_ShowInterPopupRevive = false;
    int revived = 0;
    nav().ShowPopup_Revive([&] { ++revived; });
    Run(0.1);
    PressBack();
    EXPECT_FALSE(Shows(revive()));
    ASSERT_TRUE(Shows(endGame()));
    EXPECT_TRUE(endGame()->isLoseItRevive);
    EXPECT_FALSE(nav().isPause);
    // Called on a popup that has already given up, so the death must not be counted again.
    revive()->LoseIt();  // a late countdown step or a second press
    EXPECT_EQ(revived, 0);
    EXPECT_EQ(save().dieCount_levelCur, 1);
}

}  // namespace
}  // namespace game::test
