#pragma once
// A fresh install of the game run headless: the real shell scenes with the test mini-game in
// the first three catalogue places, the shell's popups, the ad and analytics stand-ins with short
// timings, and scripted input.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ads/remote_defaults.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/services/services.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/game_save.h"
#include "shell/core/shell_hooks.h"
#include "shell/home/register_home.h"
#include "shell/popups/register_popups.h"
#include "shell/scene_manager.h"
#include "shell/shell_scenes.h"
#include "tests/e2e/test_minigame.h"

#include "tests/support/play_order.h"
#include "tests/support/shell_harness.h"

namespace game::test {

inline constexpr const char* kFirstGame = "RedLightGreenLight_reskin";
inline constexpr const char* kSecondGame = "Tachkeo_reskin";
inline constexpr const char* kThirdGame = "TugOfWar_Reskin";

class E2eTest : public ::testing::Test {
  protected:
    ScopedPlayOrder playOrder{ThreeGameCatalogue()};
    static constexpr double kStep = 1.0 / 90.0;

    void SetUp() override {
        dataDir = MakeTempDataDir("sd-e2e");
        Hooks() = {};
        TestMiniGame::plan.clear();
        TestMiniGame::autoDelay = 1.0f;
    }
    void TearDown() override {
        running.reset();
        Hooks() = {};
        TestMiniGame::plan.clear();
        std::filesystem::remove_all(dataDir);
    }

    // Builds the engine and loads `startScene`, without running a frame.
    void Boot(const char* startScene = "Form_Loading") {
        running.reset();
        running = std::make_unique<engine::Engine>();
        InstallShellSubsystems(*running, dataDir, settings, true);
        engine::UiSystem::Install(*running);
        RegisterTestMiniGame(*running, kFirstGame);
        RegisterTestMiniGame(*running, kSecondGame);
        RegisterTestMiniGame(*running, kThirdGame);
        RegisterShellPopups(*running);
        engine::PhysicsWorld::Install(*running);
        RegisterHomeScene(*running);
        RegisterShellScenes(*running);
        ASSERT_TRUE(running->LoadSceneNow(startScene));
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5);
             i < n && !running->QuitRequested(); ++i) {
            running->Frame(kStep);
        }
    }
    // Runs until `done` holds or `limit` seconds passed; returns whether it held.
    template <typename Done>
    bool RunUntil(Done done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kStep); i < n; ++i) {
            if (done()) return true;
            running->Frame(kStep);
        }
        return done();
    }

    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }
    GameSave& save() { return DataManager::ins->gameSave; }
    // The record as written to the preference file, read back.
    GameSave Stored() {
        auto stored = FromJson(engine::PlayerPrefs::GetString("GameSave"));
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(GameSave{});
    }

    std::filesystem::path dataDir;
    engine::ServiceSettings settings = FastServiceSettings();
    std::unique_ptr<engine::Engine> running;
};

}  // namespace game::test
