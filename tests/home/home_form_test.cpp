/*
 * Checks the home screen in two ways: its static rules are called directly, and its live form is
 * driven through an engine started by the fixture. A test first edits the saved record, then
 * LaunchToHome starts with it; from then on save() is the record in use and Stored gives the text
 * that was written out. Time passes only through Run, so animations, scene changes and coin spawns
 * need it before their results are checked. Tests that launch several times rebuild the fixture
 * between cases.
 */
#include <gtest/gtest.h>

#include "home_fixture.h"
#include "platform/core/world.h"
#include "shell/core/sound.h"
#include "shell/home/piggy_bank.h"

namespace game::test {
namespace {

// The count falls with the level until one contestant is left, which then holds for later levels:
// 10 at level 0, 1 at level 5 and still 1 at level 12. A shorter list is not just a cap on these
// numbers, as level 1 shows 8 of 10 but 3 of 4. An empty list gives 0 at either end of the levels.
TEST(HomeRules, AIContestantsShownPerLevel) {
    struct Case {
        int level, length, shown;
    };
    const Case cases[] = {{0, 10, 10}, {1, 10, 8}, {2, 10, 6}, {3, 10, 4}, {4, 10, 3}, {5, 10, 1},
                          {12, 10, 1}, {4, 5, 3},  {1, 4, 3},  {0, 0, 0},  {3, 2, 2},  {7, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Form_Home::AIPlayerCount(c.level, c.length), c.shown)
            << "level " << c.level << " of " << c.length;
    }
}

TEST(HomeRules, CoinsDueForThePiggyBankBalance) {
    // One coin per 5, at most a full jar: a season of nine wins (10 each) shows 18 coins.
    const std::pair<int, int> cases[] = {{0, 0},   {4, 0},    {10, 2},    {90, 18},
                                         {99, 19}, {300, 60}, {1000, 60}, {-300, 0}};
    // The division rounds down, so 99 gives 19 coins. From 300 on the result stays at 60, and a
    // negative balance gives 0 rather than a negative count.
    for (auto [balance, coins] : cases)
        EXPECT_EQ(Form_Home::CoinsDue(balance), coins) << balance;
    // The fill is a fraction of a full jar, which is reached at 300: 150 / 300 = 0.5.
    EXPECT_FLOAT_EQ(Form_Home::JarFill(150), 0.5f);
    EXPECT_FLOAT_EQ(Form_Home::JarFill(0), 0.0f);
}

TEST_F(HomeTest, CountersShowTheRecord) {
    struct Case {
        int level, season, gold, piggy;
        const char* levelText;
        const char* dayText;
        bool seasonShown;
        const char* seasonText;
    };
    // Stored levels and seasons count from zero while the labels count from one, so level 4 reads
    // "Level 5" and "5/9", and two finished seasons read "Season 3". In the first season the label
    // is hidden and its text is not checked.
    const Case cases[] = {
        {0, 0, 0, 0, "Level 1", "1/9", false, ""},
        {4, 2, 1234, 250, "Level 5", "5/9", true, "Season 3"},
        {8, 1, 75, 90, "Level 9", "9/9", true, "Season 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        // The framework has already run SetUp once, so each round ends that launch before starting
        // its own. The order keeps the calls paired with the framework's final TearDown, and the
        // record has to be edited after SetUp and before the launch.
        TearDown();
        SetUp();
        saved.level = c.level;
        saved.victoryAllCount = c.season;
        saved.gold = c.gold;
        saved.piggyBank = c.piggy;
        LaunchToHome();
        Form_Home& home = *HomeForm();
        EXPECT_EQ(home.txt_Level->text, c.levelText);
        EXPECT_EQ(home.txt_Day->text, c.dayText);
        EXPECT_EQ(home.txt_Gold->text, std::to_string(c.gold));
        EXPECT_EQ(home.txt_PiggyBank->text, std::to_string(c.piggy) + "$");
        EXPECT_EQ(home.txt_Season->gameObject().activeSelf(), c.seasonShown);
        if (c.seasonShown) {
            EXPECT_EQ(home.txt_Season->text, c.seasonText);
        }
        auto* music = GameManager::ins->soundManager.Get();
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->enabled()) << "the home screen plays the music";
        // Counts the objects that are really active, so that AIPlayer_Show is checked against the
        // scene and then against the rule.
        int shown = 0;
        for (const auto& ai : home.listAIPlayer)
            shown += ai->activeSelf();
        EXPECT_EQ(shown, home.AIPlayer_Show);
        EXPECT_EQ(home.AIPlayer_Show,
                  Form_Home::AIPlayerCount(c.level, static_cast<int>(home.listAIPlayer.size())));
        EXPECT_TRUE(home.myPlayerHome->activeSelf());
    }
}

TEST_F(HomeTest, GoldLabelFollowsChangesWhileTheHomeLives) {
    saved.gold = 100;
    LaunchToHome();
    DataManager::ins->ChangeGold(250, "test", false);
    // A rise rolls the counter up while coins fly to it, then the counter holds the balance and
    // the coins are gone.
    auto flyingCoins = [this] {
        // The flying coins are direct children of the form and are recognised by object name
        // alone, so renaming them would make this count zero.
        int coins = 0;
        for (auto* child : HomeForm()->transform().children())
            coins += child->gameObject().name() == "Icon_coin";
        return coins;
    };
    EXPECT_GT(flyingCoins(), 0);
    // Early in the roll the label must lie strictly between 100 and 350, which tells a rolling
    // counter from one that jumps.
    Run(0.3);
    const int midway = std::stoi(HomeForm()->txt_Gold->text);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 350);
    Run(1.5);
    EXPECT_EQ(HomeForm()->txt_Gold->text, "350");
    EXPECT_EQ(flyingCoins(), 0);
    // A fall shows at once.
    DataManager::ins->ChangeGold(-50, "test", false);
    EXPECT_EQ(HomeForm()->txt_Gold->text, "300");
    // Another rise is played to its end before leaving. The hook is then checked as set, since
    // finding it empty after the scene change would otherwise prove nothing.
    DataManager::ins->ChangeGold(50, "test", false);
    Run(1.5);
    EXPECT_TRUE(static_cast<bool>(Hooks().goldChanged));
    SceneManager::ins->ChangeForm(NameOf(MiniGame::TugOfWar_Reskin), 0.0f);
    Run(0.3);
    ASSERT_EQ(running->activeSceneName(), "TugOfWar_Reskin");
    EXPECT_FALSE(static_cast<bool>(Hooks().goldChanged)) << "the hook went with the home form";
    DataManager::ins->ChangeGold(1, "test", false);  // must not touch a destroyed label
    // The balance still changes with no home form listening: 100 + 250 - 50 + 50 + 1 = 351.
    EXPECT_EQ(save().gold, 351);
}

TEST_F(HomeTest, PlayButtonLoadsTheCurrentLevelsScene) {
    struct Case {
        int level, season;
        MiniGame expected;
    };
    // Level 3 appears twice because the scene depends on the season as well as on the level.
    const Case cases[] = {{0, 0, MiniGame::RedLightGreenLight_reskin},
                          {2, 0, MiniGame::TugOfWar_Reskin},
                          {3, 0, MiniGame::MoveStopMove_ios},
                          {3, 1, MiniGame::MoveStopMove_dark_ios},
                          {8, 0, MiniGame::Scene_TeamUp1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.expected));
        TearDown();
        SetUp();
        saved.level = c.level;
        saved.victoryAllCount = c.season;
        // 17 differs from every level and season used here, so finding it in the event shows that
        // totalLevel was sent.
        saved.totalLevel = 17;
        saved.playTime = 4;
        LaunchToHome();
        // Read before the click, while the home scene is still up. The event is compared with this
        // listed name and the active scene with the expected one.
        const std::string listed(NameOf(GameManager::ins->listMiniGame[c.level]));
        running->Get<engine::ScriptedInput>()->ClickElement("Btn_Play");
        Run(0.3);
        EXPECT_EQ(running->activeSceneName(), NameOf(c.expected));
        // The play count must go from 4 to 5 both in memory and in the stored text, so a play is
        // kept even if the game ends during the level.
        EXPECT_EQ(save().playTime, 5);
        EXPECT_EQ(FromJson(Stored(DataManager::kSaveKey))->playTime, 5) << "saved";
        EXPECT_EQ(Events("level_start", "\"" + listed + "\""), 1);
        EXPECT_EQ(Events("level_start", "17"), 1);
    }
}

TEST_F(HomeTest, WinThenHomeThenPlayStartsTheAdvancedLevel) {
    saved.level = 1;
    LaunchToHome();
    // The level changes after the form was built for level 1, so the button has to read the record
    // when pressed and not a value kept from the launch.
    save().level = 2;  // what a win did before coming home
    HomeForm()->Btn_Play();
    Run(0.3);
    EXPECT_EQ(running->activeSceneName(), "TugOfWar_Reskin");
}

TEST_F(HomeTest, PiggyBankFillsUpToOneCoinPerFive) {
    MoneyInPiggyBank two;
    two.moneys = {{{1.25f, 0.3f, 1.1f}, {0, 10, 0}}, {{1.2f, 0.35f, 1.0f}, {90, 0, 0}}};
    struct Case {
        int level, piggy;
        bool storedTwo;
        int spawned, total;
    };
    const Case cases[] = {
        {3, 20, true, 2, 4},   // 4 due, 2 lie there
        {3, 4, false, 0, 0},   // nothing due
        {3, 10, true, 0, 2},   // nothing more due, the stored ones come back
        {0, 500, true, 0, 0},  // level 0 empties the bank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " piggy " << c.piggy);
        TearDown();
        SetUp();
        saved.level = c.level;
        saved.piggyBank = c.piggy;
        if (c.storedTwo) storedMoney = ToJson(two);
        LaunchToHome();
        Form_Home& home = *HomeForm();
        EXPECT_EQ(home.piggyBank_Case, c.spawned);
        // Covers the 0.3 s before the first coin, 0.12 s for each coin and 3.5 s for the pile to
        // settle and be stored. Two coins take 0.3 + 0.24 + 3.5 = 4.04 s.
        Run(0.3 + 0.12 * c.spawned + 3.5);
        EXPECT_EQ(home.piggyBankControl->CoinCount(), c.total);
        const std::string text = Stored("Money");
        if (c.level == 0) {
            EXPECT_EQ(text, "");
        } else if (c.spawned > 0) {
            ASSERT_TRUE(ParseMoney(text));
            // The record holds the whole pile and not just the new coins: 2 stored and 2 spawned
            // give 4.
            EXPECT_EQ(ParseMoney(text)->moneys.size(), static_cast<std::size_t>(c.total));
        }
    }
}

TEST_F(HomeTest, PlayStopsACoinSpawnWithoutStoringIt) {
    saved.level = 2;
    saved.piggyBank = 1000;  // 20 coins, 2.4 s of spawning
    LaunchToHome();
    ASSERT_TRUE(HomeForm()->piggyBankControl->IsSpawning());
    HomeForm()->Btn_Play();
    // No frame runs between the press and this check, so the spawn has to stop within Btn_Play
    // itself.
    EXPECT_FALSE(HomeForm()->piggyBankControl->IsSpawning());
    Run(0.5);
    EXPECT_EQ(Stored("Money"), "");
}

TEST_F(HomeTest, SeasonOfferShowsItsButtonAndOpensOnce) {
    saved.level = 1;
    saved.victoryAllCount = 1;
    saved.idOffer = 11;
    saved.isShowOffer = true;
    LaunchToHome();
    Form_Home& home = *HomeForm();
    // These two checks guard the index and make sure the hair is still locked, without which no
    // offer would be due.
    ASSERT_GT(save().listSkins_Hair.size(), 11u);
    ASSERT_FALSE(save().listSkins_Hair[11].isUnlock);
    EXPECT_TRUE(home.obj_BtnOffer->activeSelf());
    EXPECT_EQ(home.txt_Offer->text, "Free reward \n season 1");
    // Showing the offer uses the flag up, and the stored copy must agree, or the next start would
    // offer it again.
    EXPECT_FALSE(save().isShowOffer);
    EXPECT_FALSE(FromJson(Stored(DataManager::kSaveKey))->isShowOffer) << "saved at once";
    // The offer popup template is not registered here: the navigator logs and nothing breaks.
    home.Btn_Offer();
    home.Btn_Skin();
    home.Btn_Settings();
    home.Btn_Levels();
    Run(0.2);
    EXPECT_TRUE(home.isOpened);

    save().listSkins_Hair[11].isUnlock = true;
    // Show works out the button afresh, so a hair unlocked while the form is open takes effect
    // without a new launch.
    home.Show();
    EXPECT_FALSE(home.obj_BtnOffer->activeSelf()) << "the hair is owned now";
}

TEST_F(HomeTest, NoOfferWithoutALockedOfferedHair) {
    // The offer flag is set in every round, so the id alone has to keep the button hidden, be it
    // negative, zero or very large.
    for (int id : {-1, 0, 9999}) {
        TearDown();
        SetUp();
        saved.level = 1;
        saved.idOffer = id;
        saved.isShowOffer = true;
        LaunchToHome();
        EXPECT_FALSE(HomeForm()->obj_BtnOffer->activeSelf()) << id;
    }
}

TEST_F(HomeTest, OpenedWithoutTheShellGoesToTheStartUpScene) {
    // Starts directly in the home scene instead of passing through the start-up scene, and the
    // form must send the player back there.
    Launch(kSceneHome);
    Run(0.3);
    EXPECT_EQ(running->activeSceneName(), kSceneLoading);
}

}  // namespace
}  // namespace game::test
