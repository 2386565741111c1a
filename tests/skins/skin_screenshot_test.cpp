// Renders the skin popup offscreen at 540x960 and writes PNGs to look at:
//   SD_SKIN_SHOTS=/tmp/skins build-skins/tests/skins/skins_tests --gtest_filter='SkinScreenshot*'
// Without the variable (or without an EGL device) the test is skipped.

#include <cstdlib>

#include "platform/core/screen.h"
#include "platform/render/offscreen_context.h"
#include "tests/skins/skin_fixture.h"
#include "tests/support/offscreen_renderer.h"

namespace game::test {
namespace {

// A suite name of its own lets the test filter pick the shots apart from the popup's other tests.
class SkinScreenshot : public SkinPopupTest {};

TEST_F(SkinScreenshot, WritesTheTabs) {
    const char* dir = std::getenv("SD_SKIN_SHOTS");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "SD_SKIN_SHOTS is not set";
    constexpr int kWidth = 540, kHeight = 960;
    engine::Screen::Set(kWidth, kHeight);
    engine::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) GTEST_SKIP() << "no offscreen GL: " << context.error();
    std::filesystem::create_directories(dir);

    engine::Renderer* renderer = nullptr;
    // The hook holds renderer by reference, so each run of it points the variable at the renderer
    // of the engine being built, and the loop does not go on with the one from the shot before.
    beforeUi = [&](engine::Engine& e) { renderer = &InstallOffscreenRenderer(e, context); };
    withStage = true;
    struct Shot {
        const char* file;
        std::function<void(Popup_Skin&)> act;
    };
    const Shot shots[] = {
        {"hair_locked.png", [](Popup_Skin& p) { p.ClickToSkin_Hair(5); }},
        {"body_owned_lent.png",
         [](Popup_Skin& p) {
             p.Btn_ChangeTab(1);
             p.ClickToSkin_Body(4);
         }},
        {"woman_hair.png", [](Popup_Skin& p) { p.Btn_ChangeGender(); }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        // The old shell is quit and destroyed before the next is launched, so two never hold the
        // context at once. The first pass has nothing to quit.
        if (running) running->SendApplicationQuit();
        running.reset();
        Launch([](GameSave& s) {
            s.gold = 1200;
            s.listSkins_Hair[1].isUnlock = true;
            s.listSkins_Body[4].isUnlock = true;
            s.listSkins_Body[4].amountVideAds = 1;
            s.idSkin_Hair = 1;
            s.idSkin_Body = 4;
        });
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->PrepareGpu());
        shot.act(*popup());
        // Lets the popup settle before the frame that is kept; Finish then has the drawing
        // completed before the pixels are written out.
        Run(0.3);
        running->Frame(kStep);
        context.Finish();
        ASSERT_TRUE(context.WritePng(std::string(dir) + "/" + shot.file));
    }
    // These hooks are static, so left in place they would outlive the renderer and context of this
    // test and reach the next rig built in the process.
    engine::HumanoidRig::SetPartVisualFactory(nullptr);
    engine::HumanoidRig::SetPartRecolorHook(nullptr);
}

}  // namespace
}  // namespace game::test
