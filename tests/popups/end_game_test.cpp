/*
 * Drives the end-of-level popup inside the headless shell and checks what winning, losing,
 * skipping and the reward ad do to the saved record, the screen, the analytics and the active
 * scene. A test sets the fixture's knobs, launches with an adjusted record, opens the popup
 * through the navigator and then lets simulated time pass. The result and its gold are booked as
 * the popup opens, while the scene changes only once a button leads on, so the record runs ahead
 * of the scene and of the gold counter on screen. Knobs such as `top`, `skipAds` and `settings`
 * are read during launch and must be set before it. The last suite clicks the buttons by element
 * name instead of calling their methods.
 */
#include "tests/popups/popup_fixture.h"

#include <cmath>

#include "platform/ui/rect_transform.h"
#include "shell/ad_overlay.h"
#include "shell/popups/progress_rules.h"

namespace game::test {
namespace {

// Adds a restart on an empty data directory and a bounded wait, for tests that run several cases
// on one fixture object; SetUp and TearDown run once per test, not once per case.
class EndGameTest : public PopupTest {
  protected:
    // Relaunches from a fresh record: the cases of one test share nothing.
    void Relaunch(const std::function<void(GameSave&)>& prepare) {
        // The old engine has to be gone before the directory is emptied, or a late save of the old
        // run could land in the new one.
        if (running) running->SendApplicationQuit();
        running.reset();
        std::filesystem::remove_all(dataDir);
        // Launch hands this directory to the shell's subsystems, so it is put back before the
        // start.
        std::filesystem::create_directories(dataDir);
        Launch(prepare);
    }
    // Runs frames until `done` holds, for at most `seconds`; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // frame count is rounded down; for a time shorter than one step no frame runs and only the
        // final check is left.
        for (int i = 0, n = static_cast<int>(seconds / kStep); i < n; ++i) {
            if (done()) return true;
            running->Frame(kStep);
        }
        // The last frame of the loop may be the one that makes it hold, so it is looked at once
        // more.
        return done();
    }
};

// Each row opens the popup, optionally presses one button, and lists the whole state expected
// afterwards, in memory and on disk.
TEST_F(EndGameTest, EachWayOutOfAGamePaysMarksAndAdvancesAsItShould) {
    struct Case {
        const char* what;
        int level;
        std::function<void(EndGameTest&)> show;  // opens the popup(s)
        std::function<void(EndGameTest&)> then;  // a button afterwards, or nothing
        // Expected `isLoseItRevive` of the popup: true only when it was reached by giving up a
        // revive.
        bool fromRevive;
        // Expected entry of `listWinMinigame` for the level that was played: 1 for a loss, 2 for a
        // skip, 3 for a win.
        int marker;
        int levelAfter;
        int totalLevel;  // from 5
        int dieCount;    // from 1
        int gold;        // from 100
        int piggyBank;   // from 0
        int rateShown;
        int rewardReports;
        // The scene moves later than the record: after a plain win the saved level is already 1,
        // yet scene 0 is still active because no button was pressed.
        const char* sceneAfter;
    };
    auto win = [](EndGameTest& t) { t.nav().ShowPopup_EndGame(true, false); };
    auto loss = [](EndGameTest& t) { t.nav().ShowPopup_EndGame(false, false); };
    auto givenUpRevive = [](EndGameTest& t) {
        // The callback must not run on this path, so it fails the test if it does.
        t.nav().ShowPopup_Revive([] { ADD_FAILURE() << "a given-up revive never revives"; });
        t.Run(0.1);
        t.revive()->Btn_LoseIt();
        t.Run(1.0);  // the interstitial after giving up
    };
    // Two rows show how amounts build up. Five-fold: 100 gold, plus 200 for the win, plus 800 from
    // the ad, is 1100, so the ad tops the reward up to five times and does not add five more.
    // Skip: the loss first writes marker 1, two deaths and 115 gold; skipping then turns the
    // marker into 2, clears the deaths and raises the total from 5 to 6, but leaves the gold at
    // 115.
    const Case cases[] = {
        {"win", 0, win, {}, false, 3, 1, 6, 0, 300, 10, 1, 0, kLevels[0]},
        {"loss", 1, loss, {}, false, 1, 1, 5, 2, 115, 0, 1, 0, kLevels[1]},
        {"given-up revive", 1, givenUpRevive, {}, true, 1, 1, 5, 2, 115, 0, 0, 0, kLevels[1]},
        {"five-fold reward", 0, win,
         [](EndGameTest& t) {
             t.endGame()->Btn_MultiReward();
             t.Run(3.0);  // the ad, then the coins' flight and the roll
         },
         false, 3, 1, 6, 0, 1100, 10, 1, 1, kLevels[1]},
        {"skipped level", 0, loss,
         [](EndGameTest& t) {
             // The skip acts on a loss that has already been recorded, so it has to overwrite the
             // marker and the death count.
             t.endGame()->Btn_ContinueNextDay();
             t.Run(1.0);
         },
         false, 2, 1, 6, 0, 115, 0, 1, 0, kLevels[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch([&](GameSave& s) {
            s.level = c.level;
            s.totalLevel = 5;
            s.dieCount_levelCur = 1;
            s.gold = 100;
        });
        c.show(*this);
        Run(0.1);
        // An assertion and not an expectation, because the lines below dereference the popup.
        ASSERT_TRUE(Shows(endGame()));
        EXPECT_EQ(endGame()->isLoseItRevive, c.fromRevive);
        EXPECT_EQ(RateShown(), c.rateShown);
        if (c.then) c.then(*this);

        // Indexed by the level that was played, since the saved level may have moved on by now.
        EXPECT_EQ(save().listWinMinigame[c.level], c.marker);
        EXPECT_EQ(save().level, c.levelAfter);
        EXPECT_EQ(save().totalLevel, c.totalLevel);
        EXPECT_EQ(save().dieCount_levelCur, c.dieCount);
        EXPECT_EQ(save().gold, c.gold);
        EXPECT_EQ(save().piggyBank, c.piggyBank);
        EXPECT_EQ(Events("ads_reward_complete").size(), static_cast<std::size_t>(c.rewardReports));
        EXPECT_EQ(running->activeSceneName(), c.sceneAfter);
        // Reads the record back from storage; a result that lived only in memory would pass the
        // checks above and fail here.
        const GameSave stored = Stored();
        EXPECT_EQ(stored.level, c.levelAfter) << "the result is on disk";
        EXPECT_EQ(stored.listWinMinigame, save().listWinMinigame);
        EXPECT_EQ(stored.gold, c.gold);
    }
}

TEST_F(EndGameTest, AWinShowsRankRewardAndReportsTheLevelBeforeItAdvances) {
    // Set ahead of Launch, because building the game scene passes it to the session as the
    // player's rank.
    top = 4;
    Launch([](GameSave& s) {
        s.level = 1;
        s.totalLevel = 3;
        s.listWinMinigame = {3, 0, 0};
    });
    nav().ShowPopup_EndGame(true, false);
    Popup_EndGame& popup = *endGame();
    // The popup goes on showing the level just played: index 1 reads as day 2, although the win
    // advances the record to index 2.
    EXPECT_EQ(TextOf(popup.txt_Day), "DAY 2");
    EXPECT_EQ(TextOf(popup.txt_Top), "TOP #4");
    EXPECT_TRUE(popup.txt_Top->gameObject().activeSelf());
    EXPECT_EQ(TextOf(popup.txt_GoldReward), "+200$");
    // Five times the 200 of the win: the full amount after the ad, not the extra part.
    EXPECT_EQ(TextOf(popup.txt_MultiGoldReward), "1000");
    EXPECT_TRUE(Active(popup.obj_TitleWin));
    EXPECT_FALSE(Active(popup.obj_TitleFail));
    EXPECT_FALSE(Active(popup.obj_BtnFail));
    EXPECT_FALSE(popup.isWinAll);
    // Nodes are painted before the advance: both played levels won, the next one ahead.
    EXPECT_EQ(popup.listNodeProccess[0]->color, popup.color_NodeGreen);
    EXPECT_EQ(popup.listNodeProccess[1]->color, popup.color_NodeGreen);
    EXPECT_EQ(popup.listNodeProccess[2]->color, popup.color_NodeBlack);
    // The catalogue has three levels, so the fourth node of the row has nothing to stand for and
    // is hidden.
    EXPECT_FALSE(popup.listNodeProccess[3]->gameObject().activeSelf());

    // The two waits pin the delay of the continue button between 2.3 and 2.7 seconds after
    // opening.
    Run(2.3);
    EXPECT_FALSE(Active(popup.obj_BtnTouchToContinue));
    Run(0.4);
    EXPECT_TRUE(Active(popup.obj_BtnTouchToContinue));

    const auto complete = Events("level_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(Param(complete[0], "name_game"), kLevels[1]);
    EXPECT_EQ(Param(complete[0], "dieCount"), "1");
    // The parameter carries the total before the win was counted, 3, while the event names below
    // use that total plus one, 04.
    EXPECT_EQ(Param(complete[0], "total_level"), "3");
    ASSERT_EQ(Events("total_level_04").size(), 1u);
    EXPECT_EQ(Param(Events("total_level_04")[0], "is_win"), "win");
    ASSERT_EQ(Events("check_point_xg_04").size(), 1u) << "first session: totalLevel + 1";
    EXPECT_TRUE(Events("level_fail").empty());
}

TEST_F(EndGameTest, ALossOffersASkipOrARetryAndTheLastLevelReadsSkipChallenge) {
    struct Case {
        int level;
        const char* caption;
    };
    for (const Case c : {Case{0, "NEXT DAY"}, Case{2, "SKIP CHALLENGE"}}) {
        SCOPED_TRACE(c.caption);
        if (running) running->SendApplicationQuit();
        running.reset();
        // A rank is given on purpose, so that a hidden rank label can only come from the loss.
        top = 3;
        Launch([&](GameSave& s) {
            s.level = c.level;
            // Level 0 starts with a win marker and must still turn red after the loss; level 1
            // carries a skip marker, which is painted red too.
            s.listWinMinigame = {3, 2, 0};
        });
        nav().ShowPopup_EndGame(false, false);
        Popup_EndGame& popup = *endGame();
        EXPECT_EQ(TextOf(popup.txt_NextDay), c.caption);
        EXPECT_EQ(TextOf(popup.txt_GoldReward), "+15$");
        EXPECT_EQ(TextOf(popup.txt_MultiGoldReward), "75");
        EXPECT_FALSE(popup.txt_Top->gameObject().activeSelf()) << "no rank after a loss";
        EXPECT_TRUE(Active(popup.obj_TitleFail));
        EXPECT_TRUE(Active(popup.obj_BtnFail));
        EXPECT_FALSE(Active(popup.obj_BtnWin));
        EXPECT_EQ(popup.listNodeProccess[c.level]->color, popup.color_NodeRed);
        if (c.level == 2) {
            EXPECT_EQ(popup.listNodeProccess[1]->color, popup.color_NodeRed) << "skipped";
        }
        // The retry button comes late: absent when the popup opens, present by 2.1 seconds.
        EXPECT_FALSE(Active(popup.obj_BtnRetry));
        Run(2.1);
        EXPECT_TRUE(Active(popup.obj_BtnRetry));
        ASSERT_EQ(Events("level_fail").size(), 1u);
        EXPECT_EQ(Param(Events("level_fail")[0], "name_game"), kLevels[c.level]);
        ASSERT_EQ(Events("check_point_xg_01").size(), 1u) << "the run's first end: check point 1";
        EXPECT_EQ(Param(Events("check_point_xg_01")[0], "is_win"), "lose");

        popup.Btn_Restart();
        Run(1.0);
        EXPECT_EQ(running->activeSceneName(), kLevels[c.level]) << "the same level again";
        EXPECT_EQ(save().playTime, 1);
    }
}

// A lent skin is unlocked and has a non-zero `amountVideAds`; a bought one is merely unlocked. The
// three skins here cover lent and worn, lent but not worn, and bought and worn, and only the first
// may be lost.
TEST_F(EndGameTest, OnlyTheWornLentSkinsAreTakenBackAtTheEnd) {
    Launch([](GameSave& s) {
        s.listSkins_Hair[3].isUnlock = true;  // lent and worn
        s.listSkins_Hair[3].amountVideAds = 1;
        s.idSkin_Hair = 3;
        s.listSkins_Body[5].isUnlock = true;  // lent, not worn
        s.listSkins_Body[5].amountVideAds = 1;
        s.listSkins_Body[2].isUnlock = true;  // bought, worn
        s.idSkin_Body = 2;
    });
    nav().ShowPopup_EndGame(false, false);
    // The same checks run on copies of the live record and of the one on disk, so taking a skin
    // back has to be saved as well.
    for (const GameSave& record : {save(), Stored()}) {
        // With the worn skin gone, the selection falls back to index 0.
        EXPECT_EQ(record.idSkin_Hair, 0);
        EXPECT_FALSE(record.listSkins_Hair[3].isUnlock);
        EXPECT_EQ(record.listSkins_Hair[3].amountVideAds, 0);
        EXPECT_TRUE(record.listSkins_Body[5].isUnlock) << "lent, not worn: still lent";
        EXPECT_EQ(record.listSkins_Body[5].amountVideAds, 1);
        EXPECT_EQ(record.idSkin_Body, 2);
        EXPECT_TRUE(record.listSkins_Body[2].isUnlock);
    }
}

TEST_F(EndGameTest, TheRatingPopupIsOfferedOnlyWhileNeverAsked) {
    Launch([](GameSave& s) { s.starRate = 2; });
    nav().ShowPopup_EndGame(true, false);
    EXPECT_EQ(RateShown(), 0);
}

TEST_F(EndGameTest, TheBackKeyLeadsHomeAndLaterButtonsAreIgnored) {
    Launch();
    nav().ShowPopup_EndGame(false, false);
    Popup_EndGame& popup = *endGame();
    // Closed first so that the back key reaches the end popup and not the one above it.
    nav().popup_Rate->Close(true);  // the rating popup opened on top of it
    PressBack();
    EXPECT_TRUE(popup.IsLeaving());
    popup.Btn_ContinueNextDay();  // pressed while the interstitial plays
    Run(1.5);
    EXPECT_EQ(running->activeSceneName(), kSceneHome);
    // A skip that got through would have left level 1 and marker 2.
    EXPECT_EQ(save().level, 0) << "the skip did not happen";
    EXPECT_EQ(save().listWinMinigame[0], static_cast<int>(LevelResult::Lost));
}

// The coins of the popup's reward in flight: icons laid straight on the popup's root.
int CoinsInFlight(const Popup_EndGame& popup) {
    int coins = 0;
    // Only direct children count; an icon of that name deeper inside the popup is no coin in
    // flight.
    for (const engine::Transform* child : popup.transform().children())
        coins += child->gameObject().name() == "Icon_coin";
    return coins;
}

// Follows one reward along its timeline: paid with the counter still old at the start, all coins
// out but none landed at 0.5 seconds, all landed and the counter rolled up at 2.5 seconds. For the
// loss the counter goes from 1250 to 1265.
TEST_F(EndGameTest, TheRewardFliesIntoTheGoldCounterWhichRollsUpAndAWinCelebrates) {
    struct Case {
        const char* what;
        bool win;
        int reward;
    };
    for (const Case c : {Case{"a win", true, 200}, Case{"a loss", false, 15}}) {
        SCOPED_TRACE(c.what);
        if (running) running->SendApplicationQuit();
        running.reset();
        Launch([](GameSave& s) { s.gold = 1250; });
        nav().ShowPopup_EndGame(c.win, false);
        Popup_EndGame& popup = *endGame();
        EXPECT_EQ(save().gold, 1250 + c.reward) << "paid at once";
        EXPECT_EQ(TextOf(popup.txt_Gold), "1250") << "the counter shows the balance before";
        EXPECT_EQ(Active(popup.obj_Confetti), c.win) << "confetti only for a win";
        EXPECT_EQ(CoinsInFlight(popup), 0) << "the coins wait for the panel to land";

        Run(0.1);
        // Sampled early, because the shake has to be over by the last check, where the panel is
        // exactly at its origin again.
        const engine::Vec2 panelAt = popup.rect_Panel->anchoredPosition;
        if (!c.win) {
            EXPECT_GT(std::abs(panelAt.x), 1.0f) << "a loss shakes the panel";
        }
        Run(0.4);
        EXPECT_EQ(CoinsInFlight(popup), Popup_EndGame::CoinsFor(c.reward));
        EXPECT_EQ(TextOf(popup.txt_Gold), "1250") << "no roll before the first coin lands";

        Run(2.0);
        EXPECT_EQ(CoinsInFlight(popup), 0) << "every coin landed and went";
        EXPECT_EQ(TextOf(popup.txt_Gold), std::to_string(1250 + c.reward)) << "rolled up";
        EXPECT_EQ(popup.rect_Panel->anchoredPosition, (engine::Vec2{0, 0})) << "back in place";
        EXPECT_NEAR(popup.rect_Panel->transform().localScale().x, 1.0f, 1e-3f);
    }
}

// The reward is booked in full before its coins fly, and the popup must stay until the counter has
// caught up. The cases vary when the payment falls relative to the win's own coins, and where the
// popup leads afterwards.
TEST_F(EndGameTest, TheFiveFoldRewardIsSavedAtOnceFliesIntoTheCounterAndThenLeadsOn) {
    struct Case {
        const char* what;
        int level;
        bool skipAds;     // the reward is paid the moment the button is pressed
        double tapAfter;  // seconds after the popup opened
        bool toWinAll;
    };
    const Case cases[] = {
        // Paid before the win's own coins have even left: their landing must not roll the
        // counter back below the new balance.
        {"paid while the win's coins wait", 0, true, 0.1, false},
        {"paid after the win's roll", 0, false, 2.0, false},
        {"paid on the last level", 2, false, 2.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Launch copies this flag into the game manager, so it is set before the restart.
        skipAds = c.skipAds;
        Relaunch([&](GameSave& s) {
            s.level = c.level;
            s.gold = 1000;
            s.starRate = 0;  // no rating popup on top
            s.listWinMinigame = {3, 3, 0};
        });
        nav().ShowPopup_EndGame(true, false);
        Popup_EndGame& popup = *endGame();
        // 1000 + 5 * 200 = 2000: opening the popup pays 200 and the ad the remaining 800.
        const int paid = 1000 + kMultiRewardEndGame * kGoldWin;
        const std::string scene = running->activeSceneName();
        Run(c.tapAfter);
        popup.Btn_MultiReward();
        // When ads are skipped the gold is there at the first check, and no frame passes.
        ASSERT_TRUE(RunUntil([&] { return save().gold == paid; }, 2.0)) << "the ad paid";

        EXPECT_EQ(Stored().gold, paid) << "saved the moment it was paid";
        EXPECT_TRUE(popup.IsLeaving());
        EXPECT_TRUE(Shows(endGame())) << "the popup stays for the flight";
        // A lower bound, because coins of the win itself may be in the air along with those of the
        // extra 800.
        EXPECT_GE(CoinsInFlight(popup),
                  Popup_EndGame::CoinsFor((kMultiRewardEndGame - 1) * kGoldWin));
        EXPECT_NE(TextOf(popup.txt_Gold), std::to_string(paid)) << "not before the coins land";

        // Taps during the flight: no second reward, no way out before the flight ends.
        popup.Btn_MultiReward();
        popup.Btn_Home();
        popup.OnBackKey();
        Run(0.6);  // longer than a test ad
        EXPECT_EQ(save().gold, paid);
        EXPECT_EQ(Stored().gold, paid);
        EXPECT_FALSE(AdOverlay::AdOnScreen(*running));
        EXPECT_EQ(running->activeSceneName(), scene);

        // The counter reaches the new balance while the popup still shows, and the popup
        // leads on only then.
        const auto left = [&] {
            return c.toWinAll ? Shows(winAll()) : running->activeSceneName() != scene;
        };
        std::string shownLast;
        ASSERT_TRUE(RunUntil(
            [&] {
                // Tested before the label is read, since the popup belongs to the scene being left
                // and may be gone with it. `shownLast` thus keeps the text of the last moment
                // before leaving.
                if (left()) return true;
                shownLast = TextOf(popup.txt_Gold);
                return false;
            },
            3.0))
            << "the popup leads on after the flight";
        EXPECT_EQ(shownLast, std::to_string(paid)) << "the counter ended at the new balance";
        if (!c.toWinAll) {  // (the win-all popup pays a bonus of its own)
            EXPECT_EQ(running->activeSceneName(), kLevels[c.level + 1]);
            EXPECT_EQ(save().gold, paid);
        }
        EXPECT_EQ(Events("ads_reward_complete").size(), c.skipAds ? 0u : 1u);
    }
}

// Leading on must not depend on a coin landing: with the coins destroyed in mid-air the next level
// still has to open.
TEST_F(EndGameTest, AFiveFoldFlightCutShortStillLeadsOn) {
    Relaunch([](GameSave& s) {
        s.gold = 1000;
        s.starRate = 0;
    });
    nav().ShowPopup_EndGame(true, false);
    Popup_EndGame& popup = *endGame();
    const int paid = 1000 + kMultiRewardEndGame * kGoldWin;
    Run(2.0);
    popup.Btn_MultiReward();
    ASSERT_TRUE(RunUntil([&] { return save().gold == paid; }, 2.0));
    // Without coins in the air the test would destroy nothing and prove nothing.
    ASSERT_GT(CoinsInFlight(popup), 0);
    // Collected first and destroyed afterwards, so that the list of children is not changed while
    // it is being walked.
    std::vector<engine::GameObject*> coins;  // gone before they land
    for (engine::Transform* child : popup.transform().children()) {
        if (child->gameObject().name() == "Icon_coin") coins.push_back(&child->gameObject());
    }
    for (engine::GameObject* coin : coins)
        running->world().Destroy(*coin);
    EXPECT_TRUE(RunUntil([&] { return running->activeSceneName() == kLevels[1]; }, 4.0))
        << "the popup is never a dead end";
    EXPECT_EQ(save().gold, paid);
}

TEST_F(EndGameTest, ADeclinedOrFailedFiveFoldAdPaysNothingAndThePopupStays) {
    struct Case {
        const char* what;
        engine::RewardRule reward;
        double fillRate;
    };
    // The first row shows an ad that never grants its reward; the second would grant it but finds
    // no ad to show. Both must end with the win's 200 alone, 1200 in all.
    const Case cases[] = {
        {"closed before its end", engine::RewardRule::Never, 1.0},
        {"no ad to show", engine::RewardRule::OnCompletion, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ad settings are handed over when the engine starts, so they are changed before the
        // restart.
        settings.ads.reward = c.reward;
        settings.ads.fillRate = c.fillRate;
        Relaunch([](GameSave& s) {
            s.gold = 1000;
            s.starRate = 0;
        });
        nav().ShowPopup_EndGame(true, false);
        Popup_EndGame& popup = *endGame();
        const int paid = 1000 + kGoldWin;
        Run(2.0);
        popup.Btn_MultiReward();
        // Longer than the half second a test ad lasts, so a late payment would show up below.
        Run(1.5);
        EXPECT_EQ(save().gold, paid);
        EXPECT_EQ(Stored().gold, paid);
        EXPECT_EQ(TextOf(popup.txt_Gold), std::to_string(paid));
        EXPECT_EQ(CoinsInFlight(popup), 0);
        EXPECT_FALSE(popup.IsLeaving()) << "the player may still choose";
        EXPECT_TRUE(Shows(endGame()));
        EXPECT_EQ(running->activeSceneName(), kLevels[0]);
        EXPECT_TRUE(Events("ads_reward_complete").empty());

        popup.Btn_Next();
        Run(1.5);
        EXPECT_EQ(running->activeSceneName(), kLevels[1]) << "the other buttons still lead on";
        EXPECT_EQ(save().gold, paid);
    }
}

// The count stays within 4 to 10 and never falls as the reward grows. The rewards must be listed
// in ascending order, because each count is compared with the one before.
TEST(EndGameCoins, AHandfulOfCoinsMoreForABiggerReward) {
    int last = 0;
    for (const int reward : {1, 15, 100, 200, 250, 1000, 100000}) {
        SCOPED_TRACE(reward);
        const int coins = Popup_EndGame::CoinsFor(reward);
        EXPECT_GE(coins, 4);
        EXPECT_LE(coins, 10);
        EXPECT_GE(coins, last);
        last = coins;
    }
    // The loop alone would accept a constant count, so one strict increase is asked for.
    EXPECT_GT(Popup_EndGame::CoinsFor(1000), Popup_EndGame::CoinsFor(15));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

class PopupButtonsTest : public PopupTest {};

TEST_F(PopupButtonsTest, TappingTheButtonsOnScreenRunsTheirOperations) {
    // `happened` has to be false before the click and true after it; otherwise a row would pass
    // without its button doing anything.
    struct Case {
        const char* element;
        std::function<void(PopupTest&)> open;
        std::function<bool(PopupTest&)> happened;
    };
    // The skip row looks for marker 2 because opening the loss popup has already written 1. The
    // revive row wants the revive popup gone without an end popup in its place.
    const Case cases[] = {
        {"BtnRetry", [](PopupTest& t) { t.nav().ShowPopup_EndGame(false, false); },
         [](PopupTest& t) { return t.save().playTime == 1; }},
        {"BtnHomeFail", [](PopupTest& t) { t.nav().ShowPopup_EndGame(false, false); },
         [](PopupTest& t) { return t.running->activeSceneName() == kSceneHome; }},
        {"BtnNextDay", [](PopupTest& t) { t.nav().ShowPopup_EndGame(false, false); },
         [](PopupTest& t) { return t.save().listWinMinigame[0] == 2; }},
        {"BtnContinue", [](PopupTest& t) { t.nav().ShowPopup_EndGame(true, false); },
         [](PopupTest& t) { return t.running->activeSceneName() == kLevels[1]; }},
        {"BtnLoseIt", [](PopupTest& t) { t.nav().ShowPopup_Revive({}); },
         [](PopupTest& t) { return Shows(t.endGame()); }},
        {"BtnRevive", [](PopupTest& t) { t.nav().ShowPopup_Revive({}); },
         [](PopupTest& t) { return !Shows(t.revive()) && !Shows(t.endGame()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        if (running) running->SendApplicationQuit();
        running.reset();
        // Keeps the rating popup from opening over the buttons that are to be clicked.
        Launch([](GameSave& s) { s.starRate = 0; });
        c.open(*this);
        Run(2.6);  // delayed buttons are on screen by now
        // If the countdown ran out during the wait, the end popup could appear by itself and the
        // click would prove nothing. The names are compared as string views, since comparing the
        // raw pointers would compare addresses.
        if (std::string_view(c.element) == "BtnLoseIt" ||
            std::string_view(c.element) == "BtnRevive") {
            ASSERT_TRUE(Shows(revive())) << "still counting";
        }
        EXPECT_FALSE(c.happened(*this));
        running->Get<engine::ScriptedInput>()->ClickElement(c.element);
        // Leaves room for a half-second ad and the change of scene behind it.
        Run(1.5);
        EXPECT_TRUE(c.happened(*this));
    }
}

}  // namespace
}  // namespace game::test
