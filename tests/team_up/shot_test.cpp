// Pictures of the scene for a person to look at: written only when TEAM_UP_SHOT_DIR names a
// folder. The ready panel, a wave under way (the autopilot running) and a wave's last seconds
// with its circles full.

#include <cstdlib>

#include "common/humanoid_setup.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/team_up/team_up_scene_fixture.h"

namespace game::test {
namespace {

class TeamUpShotTest : public TeamUpSceneTest {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("TEAM_UP_SHOT_DIR");
        if (dir == nullptr || *dir == '\0') {
            GTEST_SKIP() << "set TEAM_UP_SHOT_DIR to write pictures";
        }
        shotDir = dir;
        TeamUpSceneTest::SetUp();
    }
    void TearDown() override {
        running.reset();  // the renderer frees its GL objects before the context goes
        context.reset();
        TeamUpSceneTest::TearDown();
    }
    void LaunchWithPictures(Pilot pilot) {
        context = std::make_unique<engine::OffscreenContext>(540, 960);
        ASSERT_TRUE(context->ok()) << context->error();
        Launch(pilot, [this](engine::Engine& e) {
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

TEST_F(TeamUpShotTest, ReadyPanelThenAWaveThenFullCircles) {
    LaunchWithPictures(Pilot::Autopilot);
    Run(1.0);
    Picture("team_up_ready.png");
    ASSERT_TRUE(RunUntil([this] { return gm().isStartGame; }, 10.0));
    Run(3.0);
    Picture("team_up_wave.png");
    Run(7.5);
    Picture("team_up_full.png");
}

}  // namespace
}  // namespace game::test
