// Pictures of the scene for a person to look at: written only when TUG_SHOT_DIR names a
// folder. The opening's end with the start panel, mid-match with the band, the blade falling.

#include <cstdlib>

#include "common/humanoid_setup.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/tug_of_war/tug_scene_fixture.h"

namespace game::test {
namespace {

class TugShotTest : public TugSceneTest {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("TUG_SHOT_DIR");
        if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TUG_SHOT_DIR to write pictures";
        shotDir = dir;
        TugSceneTest::SetUp();
    }
    void TearDown() override {
        running.reset();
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
    void Picture(const std::string& name) {
        renderer->SetEnabled(true);
        running->Frame(kFrame);
        renderer->SetEnabled(false);
        context->Finish();
        EXPECT_TRUE(context->WritePng(shotDir + "/" + name));
    }

    std::string shotDir;
    std::unique_ptr<engine::OffscreenContext> context;
    engine::Renderer* renderer = nullptr;
};

TEST_F(TugShotTest, OpeningMidMatchAndTheBlade) {
    LaunchWithPictures(Pilot::Autopilot);
    Run(0.5);
    ASSERT_TRUE(RunUntil([this] { return gm().startPanel->activeInHierarchy(); }, 6.0));
    Run(0.1);
    Picture("tug_opening.png");
    ASSERT_TRUE(RunUntil([this] { return gm().isStartGame; }, 4.0));
    Run(2.5);
    Picture("tug_mid.png");
    ASSERT_TRUE(RunUntil([this] { return gm().IsDecided(); }, 30.0));
    Run(1.2);
    Picture("tug_blade.png");
    ASSERT_TRUE(RunUntil([] { return G8_Guillotine::Ins->finishGuillotine; }, 2.0));
    Run(1.0);
    Picture("tug_falling.png");
    Run(4.0);
    Picture("tug_win_camera.png");
}

TEST_F(TugShotTest, LossCamera) {
    LaunchWithPictures(Pilot::Person);
    Run(0.5);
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
