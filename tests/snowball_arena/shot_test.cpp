// Pictures of the arena for a person to look at: written only when SUTDAT_SHOT_DIR names a
// folder. The start popup, and mid-match with holes, shadows and a falling snowball.

#include <cmath>
#include <cstdlib>

#include "common/humanoid_setup.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/snowball_arena/sutdat_scene_fixture.h"

namespace game::test {
namespace {

// Takes two pictures of the running game through an offscreen renderer and writes them as PNG
// files. Each test launches the shell with drawing switched off, runs to the wanted moment, then
// has Picture draw and save a single frame. The checks cover setup, waiting and writing; how the
// picture looks is left to a person.
class SutDatShotTest : public SutDatSceneTest {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("SUTDAT_SHOT_DIR");
        // The skip returns from here, so the base SetUp and the test body do not run, but TearDown
        // still does.
        if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set SUTDAT_SHOT_DIR to write pictures";
        shotDir = dir;
        SutDatSceneTest::SetUp();
    }
    void TearDown() override {
        // The renderer in the engine was handed the context's framebuffer, so the shell goes
        // before the context.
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
        // This frame also moves the game on, so the picture shows the moment just after the
        // awaited one.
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
    ASSERT_TRUE(RunUntil([this] { return controller().isPlay; }, 3.0));
    Run(8.0);
    // Holes by now; wait for a snowball in its last plunge, with a shadow under it.
    const auto balls = Sut_Dat_ObjectPooler::instance->Objects(kPoolSnowballs);
    // Taken once before the wait, so distances are measured from here even if the autopilot walks
    // on.
    const engine::Vec3 me = player().transform().position();
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& ref : balls) {
                const auto* ball = ref->GetComponent<Sut_Dat_SnowBall>();
                const engine::Vec3 at = ref->transform().position();
                // The limits are strict: a falling ball at height 5, 4 away in x and 7 in z,
                // passes; one at height 7 does not.
                if (ball->phase() == Sut_Dat_SnowBall::Phase::Falling && at.y < 7.0f &&
                    at.y > 3.0f && std::abs(at.x - me.x) < 6.0f && std::abs(at.z - me.z) < 9.0f) {
                    return true;
                }
            }
            return false;
        },
        15.0));
    Picture("sutdat_mid.png");
}

}  // namespace
}  // namespace game::test
