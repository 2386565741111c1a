/*
 * Checks the game manager's single instance, its choice of scene, its timed check points and its
 * banner requests in a launched shell. Hooks are set before Launch so that calls made during
 * start-up are recorded too. The play order is checked without a shell, as it comes from static
 * functions.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {
namespace {

TEST_F(ShellTest, SecondGameManagerDestroysItselfAndTheFirstKeepsItsState) {
    Launch();
    // A value unlike a fresh manager's, to show that the first instance was neither replaced nor
    // reset.
    GameManager::ins->levelMax = 5;
    engine::Ref<GameManager> first = GameManager::ins;
    engine::GameObject& copy = running->world().CreateObject("GameManager (copy)");
    copy.AddComponent<GameManager>();
    copy.AddComponent<DataManager>();
    running->Frame(1.0 / 90.0);
    EXPECT_EQ(GameManager::ins.Get(), first.Get());
    EXPECT_EQ(GameManager::ins->levelMax, 5);
    // The whole object goes, and with it the second DataManager.
    EXPECT_EQ(running->world().Find("GameManager (copy)"), nullptr);
}

TEST_F(ShellTest, SceneChoiceFollowsLevelCheatAndSeasonVariants) {
    Launch({MiniGame::RedLightGreenLight_reskin, MiniGame::Tachkeo_reskin,
            MiniGame::MoveStopMove_ios});
    // Tachkeo_reskin is left unregistered on purpose, so level 1 has a catalogue entry but no
    // scene to play.
    running->scenes().Register("RedLightGreenLight_reskin", [](engine::World&) {});
    running->scenes().Register("MoveStopMove_ios", [](engine::World&) {});
    GameManager& gm = *GameManager::ins;
    save().level = 2;
    EXPECT_EQ(gm.ChooseSceneForCurrentLevel(), "MoveStopMove_ios");
    // A level whose mini-game this build lacks plays the next one there is, and keeps its place.
    save().level = 1;
    EXPECT_EQ(gm.ChooseSceneForCurrentLevel(), "MoveStopMove_ios");
    EXPECT_EQ(save().level, 1);
    save().level = 2;
    save().victoryAllCount = 1;
    // One finished season switches the same level to its dark variant.
    EXPECT_EQ(gm.ChooseSceneForCurrentLevel(), "MoveStopMove_dark_ios");
    EXPECT_EQ(gm.formGamePlay, MiniGame::MoveStopMove_dark_ios);
    // The cheat wins over the level, even with a mini-game that the launched catalogue does not
    // hold.
    gm.levelCheat = MiniGame::TugOfWar_Reskin;
    save().level = 0;
    EXPECT_EQ(gm.ChooseSceneForCurrentLevel(), "TugOfWar_Reskin");
    gm.isLoading2 = true;
    EXPECT_EQ(gm.ChooseSceneForCurrentLevel(), "Form_Loading2");
    // The loading scene goes first, while formGamePlay still names the mini-game that was chosen.
    EXPECT_EQ(gm.formGamePlay, MiniGame::TugOfWar_Reskin);
}

TEST_F(ShellTest, CheckPointsFireEveryThirtySecondsOfTheFirstLaunchUpTo900) {
    std::vector<int> numbers;
    Hooks().checkPoint = [&](int n, std::string_view current, std::string_view) {
        numbers.push_back(n);
        EXPECT_EQ(current, "RedLightGreenLight_reskin");
    };
    Launch();
    engine::Time::SetTimeScale(0.0f);  // the clock runs on real time, even while paused
    // 960 seconds in steps of an eighth: beyond the 900-second limit, which allows 900 / 30 = 30
    // check points.
    for (int i = 0; i < 960 * 8; ++i)
        running->Frame(0.125);
    ASSERT_EQ(numbers.size(), 30u);
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), 30);
    EXPECT_GE(GameManager::ins->timeOffer, 950) << "a frame of drift per second at most";

    numbers.clear();
    save().isNew = false;
    DataManager::ins->SaveGame();
    Launch();
    // 100 seconds would be enough for three check points if they were still sent.
    for (int i = 0; i < 100 * 8; ++i)
        running->Frame(0.125);
    EXPECT_TRUE(numbers.empty()) << "later launches send no check points";
}

TEST_F(ShellTest, BannerIsNeverAskedForWithNoAds) {
    std::vector<bool> requests;
    Hooks().setBanner = [&](bool show) { requests.push_back(show); };
    Launch();
    EXPECT_EQ(requests, (std::vector<bool>{true}));
    save().isNoAds = true;
    save().isNew = false;
    DataManager::ins->SaveGame();
    // Drops the request of the first launch, so that only the second one is judged.
    requests.clear();
    Launch();
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(GameManager::ins->isShowingBanner);
}

TEST(Catalogue, IsTheFixedPlayOrderWhateverScenesExist) {
    const std::vector<MiniGame> order = GameManager::DefaultCatalogue();
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order.front(), MiniGame::RedLightGreenLight_reskin);
    EXPECT_EQ(order[3], MiniGame::MoveStopMove_ios);
    EXPECT_EQ(GameManager::PlayOrder(), order);
}

}  // namespace
}  // namespace game::test
