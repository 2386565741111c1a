/*
 * Checks the in-game form through the real shell, apart from one table test of the countdown
 * formatter. The form tests write a save, launch the engine and step frames by hand, then read the
 * form's state. Two of them go through the home screen's play button, while the last starts
 * directly in a mini-game scene.
 */
#include <gtest/gtest.h>

#include "home_fixture.h"
#include "platform/ui/canvas_group.h"
#include "shell/core/sound.h"

namespace game::test {
namespace {

TEST(GamePlayRules, CountdownText) {
    // Minutes are unpadded and seconds take two digits, so 75 gives 1:15; negative time clamps to
    // 0:00.
    const std::pair<int, const char*> cases[] = {{30, "0:30"}, {9, "0:09"},    {0, "0:00"},
                                                 {75, "1:15"}, {600, "10:00"}, {-4, "0:00"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(Form_GamePlay::FormatCountdown(seconds), text);
}

class GamePlayFormTest : public HomeTest {
  protected:
    // From the home screen into the current level's scene.
    void PlayFromHome() {
        LaunchToHome();
        HomeForm()->Btn_Play();
        // Opening spans several frames, so this polls for up to 8 simulated seconds and stops
        // early once the form is open.
        RunUntil([this] { return GamePlayForm() != nullptr && GamePlayForm()->isOpened; }, 8.0);
        ASSERT_NE(GamePlayForm(), nullptr);
        ASSERT_TRUE(GamePlayForm()->isOpened);
    }
    engine::CanvasGroup* FormGroup() {
        return SceneManager::ins->formCanvas->GetComponent<engine::CanvasGroup>();
    }
};

TEST_F(GamePlayFormTest, ShownFormSilencesTheMusicAndShowsTheLevel) {
    // Must precede the launch, which writes the record to the store; the stored level is
    // zero-based, so 2 shows as "Level 3".
    saved.level = 2;
    PlayFromHome();
    Form_GamePlay& form = *GamePlayForm();
    EXPECT_EQ(running->activeSceneName(), "TugOfWar_Reskin");
    EXPECT_EQ(SceneManager::ins->formCurrent.Get(), &form);
    EXPECT_EQ(form.idForm, FormUI::TugOfWar_Reskin);
    EXPECT_EQ(form.miniGame, MiniGame::TugOfWar_Reskin);
    EXPECT_EQ(form.txt_Level->text, "Level 3");
    auto* music = GameManager::ins->soundManager.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->enabled());
    ASSERT_NE(FormGroup(), nullptr);
    EXPECT_FLOAT_EQ(FormGroup()->alpha, 1.0f);

    EXPECT_FALSE(form.txt_Top->gameObject().activeSelf()) << "no rank yet";
    form.SetRank(3);
    Run(0.05);
    EXPECT_TRUE(form.txt_Top->gameObject().activeSelf());
    EXPECT_EQ(form.txt_Top->text, "TOP #3");
    form.SetTime(27);
    EXPECT_EQ(form.txt_Time->text, "0:27");
    EXPECT_EQ(form.timeCountdown, 27);
}

TEST_F(GamePlayFormTest, HideUiMakesTheWholeFormInvisible) {
    LaunchToHome();
    // Set after the launch, when the manager exists, but before play is pressed so the form opens
    // with it.
    GameManager::ins->isHideUI = true;
    HomeForm()->Btn_Play();
    RunUntil([this] { return GamePlayForm() != nullptr && GamePlayForm()->isOpened; }, 8.0);
    ASSERT_NE(GamePlayForm(), nullptr);
    ASSERT_NE(FormGroup(), nullptr);
    EXPECT_FLOAT_EQ(FormGroup()->alpha, 0.0f);
    EXPECT_TRUE(GamePlayForm()->gameObject().activeSelf()) << "invisible but still working";
}

TEST_F(GamePlayFormTest, OpenedWithoutTheShell) {
    for (bool stay : {false, true}) {
        // Each pass needs a fresh engine and data folder.
        TearDown();
        SetUp();
        // Comes after SetUp, which clears this hook; it runs as the scene is built, before any
        // frame.
        gamePlayBuilt = [stay](Form_GamePlay& form) { form.isNoChangeLoading = stay; };
        Launch("CraftRunner_ios");
        Run(0.3);
        EXPECT_EQ(running->activeSceneName(), stay ? "CraftRunner_ios" : "Form_Loading");
    }
}

}  // namespace
}  // namespace game::test
