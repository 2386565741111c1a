/*
 * Lets the autoplay driver play the headless game and checks the lines it prints, the wins it
 * counts and the save it leaves. Start boots a scene, installs the driver with the given options
 * and sends its output to lines; Play then steps frames until the driver asks to quit or the limit
 * passes. The test mini-game takes its outcomes from a static plan, which has to be filled before
 * Play. A death and the revived attempt after it use up one entry each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"
#include "tests/e2e/e2e_fixture.h"

namespace game::test {
namespace {

class AutoplayTest : public E2eTest {
  protected:
    app::Autoplay& Start(std::optional<int> levels, std::string scene = {},
                         const char* startScene = "Form_Loading") {
        Boot(startScene);
        engine::RunOptions options;
        options.autoplay = true;
        options.levels = levels;
        options.scene = std::move(scene);
        app::InstallAutoplay(*running, options);
        app::Autoplay* player = running->Get<app::Autoplay>();
        EXPECT_NE(player, nullptr);
        // The callback captures the fixture, which is fine because the base TearDown destroys the
        // engine, and the driver with it, while lines still exists.
        player->print = [this](const std::string& line) { lines.push_back(line); };
        return *player;
    }
    void Play(double limit = 120) {
        // The limit is in game seconds, so 120 means 10800 frames. Whether the run ended is not
        // returned, so a test that depends on it checks QuitRequested itself.
        RunUntil([&] { return running->QuitRequested(); }, limit);
    }

    std::vector<std::string> lines;
};

TEST_F(AutoplayTest, PlaysLevelsAnswersThePopupsAndStopsAfterTheAskedNumber) {
    // Level 1 won; level 2 lost; its retry dies, is revived by ad, then won; level 4 would be
    // the first game again.
    TestMiniGame::plan = {TestOutcome::Win, TestOutcome::Lose, TestOutcome::Die, TestOutcome::Win,
                          TestOutcome::Win};
    app::Autoplay& player = Start(3);
    Play();
    ASSERT_TRUE(running->QuitRequested());
    // The printed number counts games played, not the saved level: the lost second game is retried
    // as level 3, while the save ends at 2.
    const std::vector<std::string> expected = {
        std::string("level 1 ") + kFirstGame + " win",
        std::string("level 2 ") + kSecondGame + " loss",
        std::string("level 3 ") + kSecondGame + " win",
        "result: 2/3",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(player.won(), 2);
    EXPECT_EQ(Stored().user_number, 1) << "the first character was chosen";
    EXPECT_EQ(Stored().level, 2) << "two wins";
    EXPECT_EQ(TestMiniGame::ins->reviveCount, 1);
}

TEST_F(AutoplayTest, RevivesOnceAndGivesUpTheSecondDeath) {
    TestMiniGame::plan = {TestOutcome::Die, TestOutcome::Die};
    Start(1);
    Play();
    const std::vector<std::string> expected = {std::string("level 1 ") + kFirstGame + " loss",
                                               "result: 0/1"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(TestMiniGame::ins->reviveCount, 1);
    EXPECT_TRUE(SceneManager::ins->popup_EndGame->isLoseItRevive);
}

TEST_F(AutoplayTest, OneSceneFromADirectStartMakesTheChoiceThenPlaysItOnce) {
    // Two wins are planned but one is used: a named scene without a level count is played once.
    TestMiniGame::plan = {TestOutcome::Win, TestOutcome::Win};
    Start(std::nullopt, kSecondGame, kSecondGame);
    Play();
    ASSERT_TRUE(running->QuitRequested());
    const std::vector<std::string> expected = {std::string("level 1 ") + kSecondGame + " win",
                                               "result: 1/1"};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(Stored().isNew);
}

TEST_F(AutoplayTest, ASeasonWonEndsOnTheWinAllPopupAndPlayGoesOnFromHome) {
    TestMiniGame::plan = {TestOutcome::Win, TestOutcome::Win, TestOutcome::Win, TestOutcome::Win};
    Start(4);
    Play(200);
    ASSERT_TRUE(running->QuitRequested());
    const std::vector<std::string> expected = {
        std::string("level 1 ") + kFirstGame + " win",
        std::string("level 2 ") + kSecondGame + " win",
        std::string("level 3 ") + kThirdGame + " win",
        std::string("level 4 ") + kFirstGame + " win",
        "result: 4/4",
    };
    EXPECT_EQ(lines, expected);
    const GameSave s = Stored();
    EXPECT_EQ(s.victoryAllCount, 1) << "the season was completed once";
    // The third win completes the season and the count starts again, so the fourth win leaves it
    // at 1.
    EXPECT_EQ(s.level, 1) << "the next season's first level was won";
}

TEST_F(AutoplayTest, ANameThatIsNoMiniGameEndsTheRunAtOnce) {
    Start(std::nullopt, "NoSuchGame");
    Play(15);
    ASSERT_TRUE(running->QuitRequested());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "autoplay: 'NoSuchGame' is not a mini-game");
    EXPECT_EQ(lines[1], "result: 0/0");
}

TEST_F(AutoplayTest, WithoutTheFlagNothingIsInstalled) {
    Boot();
    app::InstallAutoplay(*running, engine::RunOptions{});
    EXPECT_EQ(running->Get<app::Autoplay>(), nullptr);
}

}  // namespace
}  // namespace game::test
