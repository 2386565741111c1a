// The shipped scene files: each loads without an error and holds the scene's defaults.
// Run with MSM_WRITE_SCENE_FILES=1 to write them from the defaults.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "minigames/move_stop_move/module.h"
#include "minigames/move_stop_move/msm_settings.h"
#include "platform/storage/asset_folder.h"
#include "shell/kit/scene_settings.h"

namespace game {
namespace {

// Guards the settings that each scene starts from. The first test dumps a scene's defaults to
// text, reads the scene's file, applies it over a fresh copy of the defaults and expects a result
// of 0 and the same text again. The second checks the defaults alone against a table written by
// hand. With the environment variable set, the file is written before it is read, so that run
// compares the defaults with what they have just produced.
TEST(MsmSettingsFiles, EachSceneShipsItsDefaultsAndTheyLoadCleanly) {
    for (std::string_view scene : MiniGameModule_move_stop_move().scenes) {
        const std::string wanted = DumpSceneSettings(MsmDefaultsFor(scene));
        const auto path = engine::AssetPath("scenes/" + std::string(scene) + ".json");
        if (std::getenv("MSM_WRITE_SCENE_FILES") != nullptr) {
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before it is read back.
            std::ofstream(path) << wanted;
        }
        const std::optional<nlohmann::json> file = ReadSceneSettingsFile(scene);
        // Ends the test here, so the empty optional is not dereferenced below.
        ASSERT_TRUE(file) << path;
        MsmSettings loaded = MsmDefaultsFor(scene);
        EXPECT_EQ(ApplySceneSettings(*file, scene, loaded), 0) << scene;
        EXPECT_EQ(DumpSceneSettings(loaded), wanted) << scene;
    }
}

TEST(MsmSettingsFiles, TheVariantsDifferWhereTheyShould) {
    struct Case {
        const char* scene;
        int mode;
        bool final;
        bool dark;
    };
    const Case cases[] = {
        {"MoveStopMove_ios", 0, false, false},     {"MoveStopMove", 0, false, false},
        {"MoveStopMove_dark_ios", 1, false, true}, {"MoveStopMove_dark", 1, false, true},
        {"MoveStopMove_End_ios", 0, true, false},  {"MoveStopMove_End", 0, true, false}};
    for (const Case& c : cases) {
        const MsmSettings s = MsmDefaultsFor(c.scene);
        EXPECT_EQ(s.modeId, c.mode) << c.scene;
        EXPECT_EQ(s.isFinalGame, c.final) << c.scene;
        EXPECT_EQ(s.dark, c.dark) << c.scene;
        // The End scenes are measured against finalEnemyCount, the others against enemyCount.
        EXPECT_GE(static_cast<int>(s.spawnPoints.size()),
                  c.final ? s.finalEnemyCount : s.enemyCount);
        EXPECT_GE(static_cast<int>(s.projectileSpeed.size()), 13);
    }
}

}  // namespace
}  // namespace game
