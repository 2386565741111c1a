// Pictures of the arena drawn offscreen at 540x960: the weapon choice and the fight in each
// variant. Each must show a real scene (many colours, not one flat fill); the files go to
// $MSM_PICTURES (or the temp folder) for a person to look at.

#include <cstdlib>
#include <filesystem>
#include <set>

#include "tests/move_stop_move/msm_scene_fixture.h"
#include "tests/support/offscreen_renderer.h"

namespace game::test {
namespace {

class MsmPictureTest : public MsmSceneTest {
  protected:
    bool Open() {
        context = std::make_unique<engine::OffscreenContext>(540, 960);
        return context->ok();
    }
    void LaunchDrawn(const char* scene, Pilot pilot) {
        Launch(scene, pilot, 5, false, 0,
               [this](engine::Engine& e) { InstallOffscreenRenderer(e, *context); });
    }
    // Writes the picture and counts its distinct colours (coarsely).
    int Save(const std::string& name) {
        const char* dir = std::getenv("MSM_PICTURES");
        const std::filesystem::path folder =
            dir != nullptr ? dir : std::filesystem::temp_directory_path();
        EXPECT_TRUE(context->WritePng((folder / name).string()));
        const std::vector<std::uint8_t> px = context->ReadPixels();
        std::set<int> colours;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 37) {
            colours.insert((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
        }
        return static_cast<int>(colours.size());
    }
    std::unique_ptr<engine::OffscreenContext> context;
};

TEST_F(MsmPictureTest, TheWeaponChoiceAndTheFightOfEachVariant) {
    if (!Open()) GTEST_SKIP() << "no offscreen context: " << context->error();
    struct Case {
        const char* scene;
        const char* file;
    };
    const Case cases[] = {{"MoveStopMove_ios", "msm_fight.png"},
                          {"MoveStopMove_dark_ios", "msm_dark_fight.png"},
                          {"MoveStopMove_End_ios", "msm_final_fight.png"}};
    LaunchDrawn("MoveStopMove_ios", Pilot::Person);
    Run(1.5);
    EXPECT_GT(Save("msm_choice.png"), 20);
    for (const Case& c : cases) {
        LaunchDrawn(c.scene, Pilot::Autopilot);
        ASSERT_TRUE(RunUntil([&] { return manager().isStartGame; }, 5.0));
        Run(5.5);
        EXPECT_GT(Save(c.file), 20) << c.scene;
    }
}

}  // namespace
}  // namespace game::test
