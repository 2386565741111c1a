// Renders the level map and the transition screen offscreen at 540x960 and writes PNGs:
//   SD_LEVELS_SHOTS=/tmp/levels build-levels/tests/levels/levels_tests
//       --gtest_filter='LevelsScreenshot*'
// Without the variable (or without an EGL device) the test is skipped.

#include <cstdlib>

#include "platform/core/screen.h"
#include "tests/levels/levels_fixture.h"
#include "tests/support/offscreen_renderer.h"

namespace game::test {
namespace {

class LevelsScreenshot : public LevelsTest {};

TEST_F(LevelsScreenshot, WritesTheMapAndTheTransitionScreen) {
    const char* dir = std::getenv("SD_LEVELS_SHOTS");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "SD_LEVELS_SHOTS is not set";
    constexpr int kWidth = 540, kHeight = 960;
    engine::Screen::Set(kWidth, kHeight);
    engine::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) GTEST_SKIP() << "no offscreen GL: " << context.error();
    std::filesystem::create_directories(dir);
    engine::Renderer* renderer = nullptr;
    beforeUi = [&](engine::Engine& e) { renderer = &InstallOffscreenRenderer(e, context); };
    Launch([](GameSave& s, GameManager& gm) {
        s.level = 1;
        s.list_Minigames[0].isUnlock = true;
        s.list_Minigames[1].isUnlock = true;
        gm.formGamePlay = MiniGame::TugOfWar_Reskin;
    });
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->PrepareGpu());
    auto shoot = [&](const char* file) {
        running->Frame(kStep);
        context.Finish();
        ASSERT_TRUE(context.WritePng(std::string(dir) + "/" + file));
    };
    ASSERT_NE(OpenMap(), nullptr);
    Run(0.5);
    shoot("level_map.png");

    ASSERT_TRUE(running->LoadSceneNow(kSceneLoading2));
    Run(1.5);
    shoot("transition.png");
}

}  // namespace
}  // namespace game::test
