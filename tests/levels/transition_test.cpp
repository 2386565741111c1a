// The transition screen: its form requests the chosen mini-game two seconds after it shows.

#include "tests/levels/levels_fixture.h"

namespace game::test {
namespace {

// Loads the transition scene straight after Launch, with the game chosen beforehand in the game
// manager, and follows the scene name over time.
class TransitionTest : public LevelsTest {};

TEST_F(TransitionTest, LeadsToTheChosenMiniGameAfterTwoSecondsWithInputBlocked) {
    Launch([](GameSave&, GameManager& gm) { gm.formGamePlay = MiniGame::MoveStopMove_dark; });
    ASSERT_TRUE(running->LoadSceneNow(kSceneLoading2));
    running->Frame(kStep);
    SceneManager& nav = *SceneManager::ins;
    ASSERT_TRUE(nav.Form_Loading2);
    EXPECT_EQ(nav.formCurrent.Get(), nav.Form_Loading2.Get());
    EXPECT_TRUE(nav.Form_Loading2->isOpened);
    EXPECT_TRUE(nav.IsInputBlocked());
    // One frame plus 1.7 s stays under the two seconds, and the next 0.6 s brings it to about 2.3,
    // past them.
    Run(1.7);
    EXPECT_EQ(Scene(), kSceneLoading2);
    Run(0.6);
    EXPECT_EQ(Scene(), "MoveStopMove_dark");
}

TEST_F(TransitionTest, WithNothingChosenItGoesHomeInsteadOfStalling) {
    // With None there is no game scene to request, so home is the way out.
    Launch([](GameSave&, GameManager& gm) { gm.formGamePlay = MiniGame::None; });
    ASSERT_TRUE(running->LoadSceneNow(kSceneLoading2));
    Run(2.5);
    EXPECT_EQ(Scene(), kSceneHome);
}

}  // namespace
}  // namespace game::test
