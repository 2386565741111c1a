// The scene drawn offscreen at 540x960: the camera's opening move, the start panel, mid-match with
// the gauge's band, the blade falling, the losers falling, the win camera and the loss camera. Each
// picture must be drawn (many colours), unlike the others, and the band must show green where the
// gauge says it is. With TUG_SHOT_DIR set the pictures are also written there for a person to look
// at.

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/humanoid_setup.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/tug_of_war/tug_scene_fixture.h"

namespace game::test {
namespace {

class TugShotTest : public TugSceneTest {
  protected:
    void TearDown() override {
        running.reset();  // the renderer frees its GL objects before the context goes
        context.reset();
        TugSceneTest::TearDown();
    }
    void LaunchWithPictures(Pilot pilot) {
        context = std::make_unique<engine::OffscreenContext>(540, 960);
        ASSERT_TRUE(context->ok()) << context->error();
        Launch(pilot, 0, [this](engine::Engine& e) {
            renderer = &e.Emplace<engine::Renderer>(
                e, engine::RenderTarget{context->framebuffer(), 540, 960, {0, 0, 540, 960}});
            InstallHumanoidVisuals();
            renderer->SetEnabled(false);
        });
        ASSERT_TRUE(renderer->PrepareGpu());
    }
    // Draws this frame; returns its pixels (and writes them when a folder is given).
    std::vector<std::uint8_t> Picture(const std::string& name) {
        renderer->SetEnabled(true);
        running->Frame(kFrame);
        renderer->SetEnabled(false);
        context->Finish();
        if (const char* dir = std::getenv("TUG_SHOT_DIR"); dir != nullptr && *dir != '\0') {
            EXPECT_TRUE(context->WritePng(std::string(dir) + "/" + name));
        }
        std::vector<std::uint8_t> pixels = context->ReadPixels();
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 3 < pixels.size() && colours.size() <= 40; i += 4 * 97) {
            colours.insert(static_cast<std::uint32_t>(pixels[i]) << 16 | pixels[i + 1] << 8 |
                           pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 40u) << name << " is drawn, not blank";
        for (const auto& earlier : pictures)
            EXPECT_NE(earlier, pixels) << name;
        pictures.push_back(pixels);
        return pixels;
    }

    std::unique_ptr<engine::OffscreenContext> context;
    engine::Renderer* renderer = nullptr;
    std::vector<std::vector<std::uint8_t>> pictures;
};

TEST_F(TugShotTest, TheMatchFromOpeningToTheWinCamera) {
    LaunchWithPictures(Pilot::Autopilot);
    Run(0.5);
    ASSERT_TRUE(RunUntil([this] { return gm().startPanel->activeInHierarchy(); }, 6.0));
    Picture("tug_opening.png");
    ASSERT_TRUE(RunUntil([this] { return gm().isStartGame; }, 4.0));
    Run(2.5);
    Picture("tug_mid.png");
    // Where the band is on screen, its colour is the band's green.
    // (Beside the fill column that runs up the gauge's middle.)
    const auto corners = input().band->GetWorldCorners();
    const float x = corners[0].x + 0.15f * (corners[1].x - corners[0].x);
    const float y = 0.5f * (corners[0].y + corners[2].y);
    const engine::Vec4 c = context->ReadPixel(static_cast<int>(x), static_cast<int>(y));
    EXPECT_GT(c.g, c.r + 0.2f) << "the band reads green";
    EXPECT_GT(c.g, c.b + 0.2f);
    ASSERT_TRUE(RunUntil([this] { return gm().IsDecided(); }, 30.0));
    Run(1.2);
    Picture("tug_blade.png");
    ASSERT_TRUE(RunUntil([] { return G8_Guillotine::Ins->finishGuillotine; }, 2.0));
    Run(1.0);
    Picture("tug_falling.png");
    Run(4.0);
    Picture("tug_win_camera.png");
}

TEST_F(TugShotTest, TheStartPanelAndTheLossCamera) {
    LaunchWithPictures(Pilot::Person);
    Run(1.5);
    Picture("tug_opening_move.png");
    ASSERT_TRUE(RunUntil([this] { return gm().startPanel->activeInHierarchy(); }, 6.0));
    Run(0.1);
    Picture("tug_start_panel.png");
    StartMatch();
    ASSERT_TRUE(RunUntil([this] { return gm().isLose; }, 30.0));
    Run(1.3);
    Picture("tug_loss_blade.png");
    Run(1.2);
    Picture("tug_loss_falling.png");
}

}  // namespace
}  // namespace game::test
