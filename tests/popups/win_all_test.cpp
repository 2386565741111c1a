/*
 * Plays the end of a season: the last level is won or skipped, the save wraps to level 0 with one
 * more season counted, and the piggy bank plus 1900 is paid out. LaunchOnLastLevel prepares the
 * save, the end popup opens on it, and one of its buttons or a direct call brings up the season
 * popup. Both popups work on the same save, so repeated requests must not pay or count the season
 * again, and the ad rewards must add exactly their share.
 */
#include "tests/popups/popup_fixture.h"

namespace game::test {
namespace {

class WinAllTest : public PopupTest {
  protected:
    // The wrap leaves a visible mark on these values: level 2 becomes 0, totalLevel 8 becomes 9,
    // the 80 in the piggy bank go into the bonus and the 3 deaths are cleared.
    void LaunchOnLastLevel() {
        Launch([](GameSave& s) {
            s.level = 2;
            s.totalLevel = 8;
            s.piggyBank = 80;
            s.gold = 0;
            s.dieCount_levelCur = 3;
            s.listWinMinigame = {3, 3, 0};
        });
        engine::PlayerPrefs::SetString("Money", "[1,2,3]");
    }
};

TEST_F(WinAllTest, TheLastLevelWonOrSkippedWrapsTheSeasonAndSavesItConsistently) {
    struct Case {
        const char* what;
        bool isWin;
        std::function<void(Popup_EndGame&)> press;
        int marker;
        int bonus;  // piggy bank + 1900
        int goldAfter;
    };
    // A win adds 10 to the piggy bank, so the bonus is 80 + 10 + 1900 = 1990, and with the 200 for
    // the level the gold ends at 2190. A skipped level leaves the 80 alone: 1980, and 15 more make
    // 1995.
    const Case cases[] = {
        {"won, then next", true, [](Popup_EndGame& p) { p.Btn_Next(); }, 3, 1990, 2190},
        {"won, then home", true, [](Popup_EndGame& p) { p.Btn_Home(); }, 3, 1990, 2190},
        {"lost, then skipped", false, [](Popup_EndGame& p) { p.Btn_ContinueNextDay(); }, 2, 1980,
         1995},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (running) running->SendApplicationQuit();
        running.reset();
        LaunchOnLastLevel();
        // The bonus payment writes the record: at that moment the season must already be
        // counted together with the level reset, or a crash right after would let the season
        // be completed once more.
        int levelWhenBonusPaid = -1, seasonsWhenBonusPaid = -1;
        // The earlier hook is kept and called from the new one, so that what listened before still
        // hears of the payments.
        auto report = Hooks().earnCurrency;
        Hooks().earnCurrency = [&, report](int amount, std::string_view source) {
            // Other payments pass through here too; the season bonus is told apart by its amount.
            // If it never comes, the two values stay at -1 and the checks below fail.
            if (amount == c.bonus) {
                levelWhenBonusPaid = save().level;
                seasonsWhenBonusPaid = save().victoryAllCount;
            }
            if (report) report(amount, source);
        };
        nav().ShowPopup_EndGame(c.isWin, false);
        Popup_EndGame& end = *endGame();
        EXPECT_EQ(end.isWinAll, c.isWin);
        EXPECT_EQ(save().level, 2) << "the last level stays current until the season wraps";
        c.press(end);
        Run(1.0);
        ASSERT_TRUE(Shows(winAll()));
        Popup_WinAll& popup = *winAll();
        EXPECT_EQ(popup.totalGold, c.bonus);
        EXPECT_EQ(levelWhenBonusPaid, 0);
        EXPECT_EQ(seasonsWhenBonusPaid, 1);
        EXPECT_EQ(TextOf(popup.txt_Gold), "+" + std::to_string(c.bonus) + "$");
        EXPECT_EQ(TextOf(popup.txt_MultiGold), "+" + std::to_string(c.bonus * 3) + "$");
        EXPECT_EQ(TextOf(popup.txt_Continue), "Move To Season 2");
        // The record in memory and the one read back from storage must agree, which shows that the
        // wrapped season was really saved.
        for (const GameSave& record : {save(), Stored()}) {
            EXPECT_EQ(record.victoryAllCount, 1);
            EXPECT_EQ(record.level, 0) << "never a counted season on the last level";
            EXPECT_EQ(record.piggyBank, 0);
            EXPECT_EQ(record.gold, c.goldAfter);
            EXPECT_EQ(record.totalLevel, 9);
            EXPECT_EQ(record.dieCount_levelCur, 0);
            EXPECT_EQ(record.listWinMinigame[2], c.marker);
        }
        EXPECT_EQ(engine::PlayerPrefs::GetString("Money", "unset"), "");
        // The save already says level 0, but the scene of the last level stays loaded under the
        // popup.
        EXPECT_EQ(running->activeSceneName(), kLevels[2]);
    }
}

TEST_F(WinAllTest, ShownTwicePaysOnceAndItsButtonsComeInTime) {
    LaunchOnLastLevel();
    nav().ShowPopup_EndGame(true, false);
    nav().ShowPopup_WinAll();
    Popup_WinAll& popup = *winAll();
    EXPECT_FALSE(Active(popup.obj_EffectFirework));
    EXPECT_FALSE(Active(popup.obj_BtnNext));
    Run(1.0);
    EXPECT_TRUE(Active(popup.obj_EffectFirework));
    EXPECT_FALSE(Active(popup.obj_BtnNext));
    Run(2.7);
    EXPECT_TRUE(Active(popup.obj_BtnNext));
    // Read after the bonus was paid, so any further change would be a second payment.
    const int gold = save().gold;

    popup.OnBackKey();  // and a second request from the end popup below
    endGame()->Btn_Next();
    nav().ShowPopup_WinAll();
    EXPECT_EQ(save().gold, gold);
    EXPECT_EQ(save().victoryAllCount, 1);
    EXPECT_TRUE(popup.IsSettled());
    Run(1.0);
    EXPECT_EQ(running->activeSceneName(), kSceneHome);
    EXPECT_EQ(save().victoryAllCount, 1);
}

TEST_F(WinAllTest, TheThreeFoldBonusPaysTwiceMoreAndLeadsHome) {
    LaunchOnLastLevel();
    nav().ShowPopup_EndGame(true, false);
    nav().ShowPopup_WinAll();
    const int gold = save().gold;
    winAll()->Btn_MultiReward();
    Run(1.0);
    // The single bonus is already in gold, so two more make it threefold: 3 * 1990 = 5970 in all.
    EXPECT_EQ(save().gold, gold + 2 * 1990);
    const auto reports = Events("ads_reward_complete");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Param(reports[0], "placement"), "Multi Reward_WinAll");
    EXPECT_EQ(running->activeSceneName(), kSceneHome);
}

TEST_F(WinAllTest, TheFiveFoldRewardOnTheLastLevelLeadsToTheSeasonEnd) {
    LaunchOnLastLevel();
    nav().ShowPopup_EndGame(true, false);
    endGame()->Btn_MultiReward();
    Run(3.0);  // the ad, then the coins' flight and the roll
    ASSERT_TRUE(Shows(winAll()));
    // Five times the 200 for the level make 1000, in place of the single 200 and not on top of it;
    // the season bonus of 1990 follows.
    EXPECT_EQ(save().gold, 1000 + 1990);
    EXPECT_EQ(save().level, 0);
}

}  // namespace
}  // namespace game::test
