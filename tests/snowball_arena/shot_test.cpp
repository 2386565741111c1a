// Pictures of the arena for a person to look at: written only when SUTDAT_SHOT_DIR names a
// folder. The start popup, and mid-match with holes, shadows and a falling snowball.

#include <cstdlib>

#include "common/humanoid_setup.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/snowball_arena/sutdat_scene_fixture.h"

namespace game::test {
namespace {

class SutDatShotTest : public SutDatSceneTest {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("SUTDAT_SHOT_DIR");
        if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set SUTDAT_SHOT_DIR to write pictures";
        shotDir = dir;
        SutDatSceneTest::SetUp();
    }
    void TearDown() override {
        running.reset();
        context.reset();
        SutDatSceneTest::TearDown();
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

TEST_F(SutDatShotTest, StartPopup) {
    LaunchWithPictures(Pilot::Person);
    Run(1.0);
    Picture("sutdat_start.png");
}

TEST_F(SutDatShotTest, MidMatch) {
    LaunchWithPictures(Pilot::Autopilot);
    const double seconds =
        std::getenv("SUTDAT_SHOT_AT") ? std::atof(std::getenv("SUTDAT_SHOT_AT")) : 14.0;
    ASSERT_TRUE(RunUntil([this] { return controller().isPlay; }, 3.0));
    Run(seconds);
    Picture("sutdat_mid.png");
}

}  // namespace
}  // namespace game::test
