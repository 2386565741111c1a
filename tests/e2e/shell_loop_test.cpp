/*
 * Plays the shell's loop from the loading form through the end and revive popups, by clicking
 * named elements and by calling the test mini-game directly. Each test boots, makes the
 * first-launch choice and waits for a play to start before it touches TestMiniGame::ins. The long
 * test then takes a snapshot of the stored save after each outcome and states most of the next
 * expectations relative to the one before, so its steps can't be reordered. Waits advance frames
 * until a condition holds and return whether it did, which the callers assert.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "shell/form_loading.h"
#include "tests/e2e/e2e_fixture.h"

namespace game::test {
namespace {

// Needs both the popup's own opened flag and an active object. Null counts as not showing, so a
// wait can poll this before the popup exists.
bool Showing(const PopupBase* popup) {
    return popup != nullptr && popup->isOpened && popup->gameObject().activeInHierarchy();
}

// A list too short for the level gives -1 instead of a read past its end. The level must not be
// negative.
int Marker(const GameSave& s, int level) {
    return level < int(s.listWinMinigame.size()) ? s.listWinMinigame[std::size_t(level)] : -1;
}

class ShellLoopTest : public E2eTest {
  protected:
    // The first-launch choice made through the loading form's buttons, by name.
    void ChooseFirstCharacter() {
        Run(8.5);  // past the start-up wait and the app-open ad
        auto* form = dynamic_cast<Form_Loading*>(SceneManager::ins->form_Loading.Get());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->obj_Select->activeInHierarchy()) << "a fresh install offers the choice";
        script().ClickElement("Char1");
        // Frames run between the two clicks, so the character is picked before the choice is
        // confirmed.
        Run(0.2);
        script().ClickElement("BtnSelect");
        ASSERT_TRUE(PlayStarted());
    }
    // After Continue or Retry the finished mini-game can still be in ins, so the isEnded check is
    // what makes this wait for the new play. The null checks come before each use because the
    // scene may be changing while this polls.
    bool PlayStarted() {
        return RunUntil(
            [&] {
                return TestMiniGame::ins && !TestMiniGame::ins->isEnded && SceneManager::ins &&
                       SceneManager::ins->formCurrent && SceneManager::ins->formCurrent->isOpened &&
                       !SceneManager::ins->IsInputBlocked();
            },
            8.0);
    }
    bool Visible(const char* name) {
        return running->Get<engine::UiSystem>()->LocateElement(name).has_value();
    }
    // Clicks the named button once it is on screen and free to press.
    void ClickWhenShown(const char* name) {
        ASSERT_TRUE(
            RunUntil([&] { return Visible(name) && !SceneManager::ins->IsInputBlocked(); }, 8.0))
            << name;
        script().ClickElement(name);
    }
    PopupEndGameBase* EndPopup() { return SceneManager::ins->popup_EndGame.Get(); }
    // Fetches the popup again on each frame instead of holding a pointer across a scene change.
    bool EndShowing() {
        return RunUntil([&] { return Showing(EndPopup()); }, 8.0);
    }
};

TEST_F(ShellLoopTest, AFreshInstallPlaysWinNextLossReviveAndGiveUp) {
    Boot();
    ChooseFirstCharacter();
    EXPECT_EQ(running->activeSceneName(), kFirstGame);
    const GameSave chosen = Stored();
    EXPECT_FALSE(chosen.isNew);
    EXPECT_EQ(chosen.user_number, 1);
    EXPECT_TRUE(chosen.isMan);
    EXPECT_EQ(chosen.level, 0);
    EXPECT_EQ(chosen.playTime, 1);

    // Win, then continue: the second catalogue place.
    TestMiniGame::ins->Win();
    TestMiniGame::ins->Lose();  // a second report of the same play is ignored
    ASSERT_TRUE(EndShowing());
    EXPECT_TRUE(EndPopup()->isWin);
    const GameSave won = Stored();
    EXPECT_EQ(won.level, 1);
    EXPECT_EQ(won.totalLevel, 1);
    EXPECT_EQ(won.gold, chosen.gold + 200);
    // The marker is filed under the level just played, index 0, although won.level has already
    // moved on to 1.
    EXPECT_EQ(Marker(won, 0), int(LevelResult::Won));
    EXPECT_EQ(won.dieCount_levelCur, 0);
    EXPECT_EQ(won.piggyBank, chosen.piggyBank + 10);
    ClickWhenShown("BtnContinue");
    ASSERT_TRUE(PlayStarted());
    EXPECT_EQ(running->activeSceneName(), kSecondGame);

    // A loss keeps the level.
    TestMiniGame::ins->Lose();
    ASSERT_TRUE(EndShowing());
    EXPECT_FALSE(EndPopup()->isWin);
    EXPECT_FALSE(EndPopup()->isLoseItRevive);
    const GameSave lost = Stored();
    EXPECT_EQ(lost.level, 1);
    EXPECT_EQ(lost.totalLevel, 1);
    EXPECT_EQ(lost.gold, won.gold + 15);
    EXPECT_EQ(Marker(lost, 1), int(LevelResult::Lost));
    EXPECT_EQ(lost.dieCount_levelCur, 1);
    ClickWhenShown("BtnRetry");
    ASSERT_TRUE(PlayStarted());
    EXPECT_EQ(running->activeSceneName(), kSecondGame) << "retry plays the same level again";

    // Death: the revive popup pauses the game; a watched ad brings the player back.
    TestMiniGame::ins->Die();
    ASSERT_TRUE(RunUntil([&] { return Showing(SceneManager::ins->popup_Revive.Get()); }, 2));
    // The wait stops at the first frame that shows the popup; these extra frames let the pause
    // take hold before the time scale is read.
    Run(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ClickWhenShown("BtnRevive");
    ASSERT_TRUE(RunUntil([&] { return TestMiniGame::ins->reviveCount == 1; }, 5));
    Run(0.1);
    EXPECT_FALSE(TestMiniGame::ins->isDead);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Showing(EndPopup()));
    EXPECT_FALSE(Showing(SceneManager::ins->popup_Revive.Get()));

    // Death again, and giving up: the end popup opens as a loss after a given-up revive.
    TestMiniGame::ins->Die();
    ClickWhenShown("BtnLoseIt");
    ASSERT_TRUE(EndShowing());
    EXPECT_FALSE(EndPopup()->isWin);
    EXPECT_TRUE(EndPopup()->isLoseItRevive);
    Run(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(TestMiniGame::ins->reviveCount, 1) << "giving up runs no revive";
    const GameSave gaveUp = Stored();
    EXPECT_EQ(gaveUp.level, 1);
    // Two deaths but a single loss reward: the revived death pays nothing, the given-up one pays
    // 15.
    EXPECT_EQ(gaveUp.gold, lost.gold + 15);
    EXPECT_EQ(gaveUp.dieCount_levelCur, lost.dieCount_levelCur + 2)
        << "each death counted once: by the revive popup, not again by the end popup";
    EXPECT_EQ(save(), gaveUp) << "nothing is left unsaved";
}

TEST_F(ShellLoopTest, TheBackKeyOnTheRevivePopupGivesUpInsteadOfFreezingTheGame) {
    Boot();
    ChooseFirstCharacter();
    TestMiniGame::ins->Die();
    Run(0.2);
    // Proves the game was really paused, so the time scale of 1 at the end shows a change made by
    // giving up.
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    script().PressBack();
    ASSERT_TRUE(EndShowing());
    EXPECT_TRUE(EndPopup()->isLoseItRevive);
    Run(0.1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Clicks the on-screen button instead of calling Lose(), which also covers the listener attached
// when the scene is built.
TEST_F(ShellLoopTest, TheTestFormButtonsDriveTheMiniGame) {
    Boot();
    ChooseFirstCharacter();
    script().ClickElement("BtnTestLose");
    ASSERT_TRUE(EndShowing());
    EXPECT_FALSE(EndPopup()->isWin);
    EXPECT_TRUE(TestMiniGame::ins->isEnded);
}

}  // namespace
}  // namespace game::test
