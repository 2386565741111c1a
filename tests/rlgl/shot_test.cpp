// Pictures of the scene for a person to look at: written only when RLGL_SHOT_DIR names a
// folder. Mid-race on green (the autopilot running), and at red light with the red zone and
// a contestant falling (a player who kept running).

#include <cstdlib>

#include "common/humanoid_setup.h"
#include "minigames/red_light_green_light/doll.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/rlgl/rlgl_scene_fixture.h"

namespace game::test {
namespace {

class RlglShotTest : public RlglSceneTest {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("RLGL_SHOT_DIR");
        if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set RLGL_SHOT_DIR to write pictures";
        shotDir = dir;
        RlglSceneTest::SetUp();
    }
    void TearDown() override {
        running.reset();  // the renderer frees its GL objects before the context goes
        context.reset();
        RlglSceneTest::TearDown();
    }
    void LaunchWithPictures(bool autoplay) {
        context = std::make_unique<engine::OffscreenContext>(540, 960);
        ASSERT_TRUE(context->ok()) << context->error();
        Launch(autoplay, [this](engine::Engine& e) {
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

TEST_F(RlglShotTest, MidRaceOnGreen) {
    LaunchWithPictures(true);
    ASSERT_TRUE(RunUntil([this] { return form().isStartGame; }, 3.0));
    Run(2.6);
    ASSERT_EQ(match().doll->state, Doll_State::TurnOff);
    Picture("rlgl_green.png");
}

TEST_F(RlglShotTest, RedLightWithAContestantFalling) {
    LaunchWithPictures(false);
    script().AddPointerDown(1.0, {270, 300});
    ASSERT_TRUE(RunUntil([this] { return player().IsDead(); }, 8.0));
    Run(0.35);
    ASSERT_EQ(match().doll->state, Doll_State::TurnOn);
    Picture("rlgl_red.png");
}

}  // namespace
}  // namespace game::test
