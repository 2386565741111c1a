// Renders the settings, rating and offer popups offscreen at 540x960 and writes PNGs to look at:
//   SD_SETTINGS_SHOTS=/tmp/settings build-settings/tests/settings/settings_tests
//       --gtest_filter='SettingsScreenshot*'
// Without the variable (or without an EGL device) the test is skipped.

#include <cstdlib>

#include "platform/core/screen.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/offscreen_renderer.h"

namespace game::test {
namespace {

// A suite name of its own lets a filter pick out the pictures without the behaviour tests.
class SettingsScreenshot : public SettingsTest {};

TEST_F(SettingsScreenshot, WritesEveryPopup) {
    const char* dir = std::getenv("SD_SETTINGS_SHOTS");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "SD_SETTINGS_SHOTS is not set";
    constexpr int kWidth = 540, kHeight = 960;
    // Set to the size of the offscreen context, so the layout fills the picture exactly.
    engine::Screen::Set(kWidth, kHeight);
    engine::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) GTEST_SKIP() << "no offscreen GL: " << context.error();
    std::filesystem::create_directories(dir);

    engine::Renderer* renderer = nullptr;
    // Launch calls this after the subsystems are installed and before the UI system. Each launch
    // makes a new engine, so the pointer is renewed for every shot.
    beforeUi = [&](engine::Engine& e) { renderer = &AddOffscreenRenderer(e, context); };
    struct Shot {
        const char* file;
        bool marketing;
        std::function<void(SettingsScreenshot&)> open;
    };
    const Shot shots[] = {
        {"settings.png", false, [](SettingsScreenshot& t) { t.OpenSettings(); }},
        {"settings_cheat.png", true, [](SettingsScreenshot& t) { t.OpenSettings(); }},
        {"rate.png", false,
         [](SettingsScreenshot& t) {
             Popup_Rate& rate = t.OpenRate();
             // Index 3 is the fourth star, so the picture shows a partly filled rating.
             rate.BtnStar(*rate.listStar[3]);
         }},
        {"offer.png", false, [](SettingsScreenshot& t) { t.OpenOffer(); }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        // Launch hands the marketing flag to the managers, so each shot needs a new run; the old
        // one is quit and released first.
        if (running) running->SendApplicationQuit();
        running.reset();
        marketing = shot.marketing;
        Launch([](GameSave& s) {
            s.volumeMusic = 65;
            s.volumeSound = 30;
            // Offers the last hair of the catalogue, whatever its length.
            s.idOffer = static_cast<int>(s.listSkins_Hair.size()) - 1;
        });
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->PrepareGpu());
        shot.open(*this);
        // The popup gets time to settle, then one more frame is drawn and finished before the
        // pixels are written out.
        Run(0.8);
        running->Frame(kStep);
        context.Finish();
        ASSERT_TRUE(context.WritePng(std::string(dir) + "/" + shot.file));
    }
}

}  // namespace
}  // namespace game::test
