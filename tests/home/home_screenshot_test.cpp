// Renders the home screen offscreen at 540x960 and writes it as a PNG, to look at:
//   SD_HOME_SCREENSHOT=/tmp/home.png build-home/tests/home/home_tests
//       --gtest_filter='HomeScreenshot*'
// Without the variable (or without an EGL device) the test is skipped.

#include <gtest/gtest.h>

#include "tests/support/offscreen_renderer.h"

#include <cstdlib>

#include "common/humanoid_setup.h"
#include "home_fixture.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/core/screen.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace game::test {
namespace {

class HomeScreenshot : public HomeTest {};

TEST_F(HomeScreenshot, WritesTheHomeScreen) {
    const char* path = std::getenv("SD_HOME_SCREENSHOT");
    if (path == nullptr || *path == '\0') GTEST_SKIP() << "SD_HOME_SCREENSHOT is not set";
    constexpr int kWidth = 540, kHeight = 960;
    engine::Screen::Set(kWidth, kHeight);
    engine::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) GTEST_SKIP() << "no offscreen GL: " << context.error();

    saved.level = 3;
    saved.gold = 2450;
    saved.piggyBank = 900;
    saved.victoryAllCount = 1;
    saved.idSkin_Hair = 2;
    saved.idSkin_Body = 1;
    saved.user_number = 456;
    saved.idOffer = 11;
    engine::Renderer* renderer = nullptr;
    beforeUi = [&](engine::Engine& e) { renderer = &InstallOffscreenRenderer(e, context); };
    Launch();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->PrepareGpu());
    renderer->SetEnabled(false);
    RunUntil([this] { return HomeForm() != nullptr && HomeForm()->isOpened; }, 20.0);
    ASSERT_NE(HomeForm(), nullptr);
    Run(3.5);  // the cover fades and the coins drop into the jar
    renderer->SetEnabled(true);
    running->Frame(kStep);
    context.Finish();
    ASSERT_TRUE(context.WritePng(path));
    EXPECT_EQ(HomeForm()->piggyBankControl->CoinCount(), 18);
}

}  // namespace
}  // namespace game::test
