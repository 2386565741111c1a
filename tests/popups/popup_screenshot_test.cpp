// Renders each popup offscreen at 540x960 and writes PNGs to look at:
//   SD_POPUP_SHOTS=/tmp/popups build-popups/tests/popups/popups_tests
//       --gtest_filter='PopupScreenshot*'
// Without the variable (or without an EGL device) the test is skipped.

#include <cstdlib>

#include "platform/core/screen.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/popups/popup_fixture.h"
#include "tests/support/offscreen_renderer.h"

namespace game::test {
namespace {

class PopupScreenshot : public PopupTest {};

TEST_F(PopupScreenshot, WritesEveryPopup) {
    const char* dir = std::getenv("SD_POPUP_SHOTS");
    // An empty value counts as unset, so no picture is written to a path starting at the root.
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "SD_POPUP_SHOTS is not set";
    constexpr int kWidth = 540, kHeight = 960;
    engine::Screen::Set(kWidth, kHeight);
    engine::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) GTEST_SKIP() << "no offscreen GL: " << context.error();
    std::filesystem::create_directories(dir);

    engine::Renderer* renderer = nullptr;
    // Launch calls this hook just before the UI system is installed. Each shot starts a new
    // engine, so the pointer is renewed each time and is valid only after Launch.
    beforeUi = [&](engine::Engine& e) { renderer = &AddOffscreenRenderer(e, context); };
    struct Shot {
        const char* file;
        int level;
        std::function<void(PopupScreenshot&)> open;
        // Seconds to run before the picture, so that opening animations and delayed buttons are in
        // it.
        double wait;
    };
    const Shot shots[] = {
        {"end_win.png", 1, [](PopupScreenshot& t) { t.nav().ShowPopup_EndGame(true, false); }, 3.0},
        {"end_loss.png", 1, [](PopupScreenshot& t) { t.nav().ShowPopup_EndGame(false, false); },
         2.5},
        {"end_loss_last.png", 2,
         [](PopupScreenshot& t) { t.nav().ShowPopup_EndGame(false, false); }, 2.5},
        {"revive.png", 1, [](PopupScreenshot& t) { t.nav().ShowPopup_Revive({}); }, 1.4},
        {"win_all.png", 2,
         [](PopupScreenshot& t) {
             // The win is booked first, and the win-all popup is then opened on top of it.
             t.nav().ShowPopup_EndGame(true, false);
             t.nav().ShowPopup_WinAll();
         },
         4.0},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        if (running) running->SendApplicationQuit();
        running.reset();
        top = 4;
        Launch([&](GameSave& s) {
            s.level = shot.level;
            s.starRate = 0;  // no rating popup on top
            s.piggyBank = 80;
            s.listWinMinigame = {3, 1, 0};
        });
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->PrepareGpu());
        // The waiting frames are simulated without being drawn; only the single frame after
        // switching the renderer back on is rendered.
        renderer->SetEnabled(false);
        shot.open(*this);
        Run(shot.wait);
        renderer->SetEnabled(true);
        running->Frame(kStep);
        // Drawing has to be complete before the pixels are read back into the PNG.
        context.Finish();
        ASSERT_TRUE(context.WritePng(std::string(dir) + "/" + shot.file));
    }
}

}  // namespace
}  // namespace game::test
