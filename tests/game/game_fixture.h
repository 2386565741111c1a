#pragma once
// The whole game as the executable assembles it, headless, over a record the test writes first:
// the shell's screens, the real mini-games with the pilot the test chooses, service stand-ins
// with short timings, and scripted input.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_scenes.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/game_save.h"
#include "shell/core/shell_hooks.h"
#include "shell/kit/form_gameplay.h"
#include "shell/popups/popup_endgame.h"
#include "shell/scene_manager.h"
#include "tests/support/shell_harness.h"

namespace game::test {

class GameTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 90.0;

    void SetUp() override {
        dataDir = MakeTempDataDir("sd-game");
        Hooks() = {};
        saved = GameSave{};
        saved.isNew = false;  // a returning player: the loading form leads home
    }
    void TearDown() override {
        if (running) running->SendApplicationQuit();
        running.reset();
        Hooks() = {};
        std::filesystem::remove_all(dataDir);
    }

    // Writes `saved` as the stored record and starts the game at the start-up scene.
    void Launch(Pilot pilot) {
        {
            auto store = engine::PreferenceStore::Open(dataDir);
            ASSERT_TRUE(store);
            store->SetString(DataManager::kSaveKey, ToJson(saved));
            ASSERT_TRUE(store->Flush());
        }
        running = std::make_unique<engine::Engine>();
        engine::Random::InitState(7);
        InstallShellSubsystems(*running, dataDir, settings, true);
        engine::PhysicsWorld::Install(*running);
        engine::NavMeshSystem::Install(*running);
        engine::AnimationSystem::Install(*running);
        engine::RegisterHumanoidClips();
        engine::UiSystem::Install(*running);
        app::RegisterGameScenes(*running, pilot);
        ASSERT_TRUE(running->LoadSceneNow("Form_Loading"));
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) {
            running->Frame(kStep);
        }
    }
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kStep); i < n; ++i) {
            if (done()) return true;
            running->Frame(kStep);
        }
        return done();
    }

    bool InScene(std::string_view name) {
        return running->activeSceneName() == name && SceneManager::ins &&
               SceneManager::ins->formCurrent && SceneManager::ins->formCurrent->isOpened;
    }
    // Launches and waits for the home screen, then presses Play as a player does.
    void LaunchAndPlay(Pilot pilot, std::string_view expectedScene) {
        Launch(pilot);
        ASSERT_TRUE(RunUntil([this] { return InScene(kSceneHome); }, 30.0))
            << "still in " << running->activeSceneName();
        Run(1.5);  // the app-open ad of a session start comes and goes
        running->Get<engine::ScriptedInput>()->ClickElement("Btn_Play");
        ASSERT_TRUE(RunUntil([&] { return InScene(expectedScene); }, 20.0))
            << "still in " << running->activeSceneName();
    }

    Popup_EndGame* EndPopup() {
        if (!SceneManager::ins) return nullptr;
        auto* popup = static_cast<Popup_EndGame*>(SceneManager::ins->popup_EndGame.Get());
        return popup != nullptr && popup->gameObject().activeInHierarchy() ? popup : nullptr;
    }
    GameSave& save() { return DataManager::ins->gameSave; }
    // The record as written to the preference file, read back.
    GameSave Stored() {
        auto stored = FromJson(engine::PlayerPrefs::GetString(DataManager::kSaveKey));
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(GameSave{});
    }

    std::filesystem::path dataDir;
    GameSave saved;
    engine::ServiceSettings settings = FastServiceSettings();
    std::unique_ptr<engine::Engine> running;
};

}  // namespace game::test
