#pragma once
// Runs the real shell headless (start-up scene, home scene, stand-in mini-game scenes) against
// a preference store in a temp folder, with the save record written before launch.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/remote_defaults.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/services/analytics.h"
#include "platform/services/services.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/game_save.h"
#include "shell/core/shell_hooks.h"
#include "shell/home/form_home.h"
#include "shell/home/register_home.h"
#include "shell/kit/form_gameplay.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"
#include "shell/shell_scenes.h"

#include "tests/support/shell_harness.h"

namespace game::test {

class HomeTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 90.0;

    void SetUp() override {
        dataDir = MakeTempDataDir("sd-home");
        Hooks() = {};
        saved = GameSave{};
        saved.isNew = false;
        storedMoney.reset();
        gamePlayBuilt = nullptr;
        beforeUi = nullptr;
    }
    void TearDown() override {
        if (running) running->SendApplicationQuit();
        running.reset();
        Hooks() = {};
        std::filesystem::remove_all(dataDir);
    }

    // The catalogue's scenes as stand-ins that build the in-game form.
    void RegisterMiniGames(engine::Engine& engine) {
        for (int i = 1; i <= static_cast<int>(MiniGame::SutDat_Reskin); ++i) {
            const std::string name(NameOf(static_cast<MiniGame>(i)));
            const std::optional<FormUI> id = FormFromName(name);
            engine.scenes().Register(name, [this, id](engine::World& world) {
                SceneUi scene = BuildSceneNavigator(world);
                Form_GamePlay& form = BuildGamePlayForm(world, scene, id.value_or(FormUI::None));
                if (gamePlayBuilt) gamePlayBuilt(form);
            });
        }
    }

    // Writes the record (and the piggy-bank text) and starts the game at the start-up scene,
    // which leads on to the home screen.
    void Launch(std::string_view startScene = kSceneLoading) {
        {
            auto store = engine::PreferenceStore::Open(dataDir);
            ASSERT_TRUE(store);
            store->SetString(DataManager::kSaveKey, ToJson(saved));
            if (storedMoney) store->SetString("Money", *storedMoney);
            ASSERT_TRUE(store->Flush());
        }
        running = std::make_unique<engine::Engine>();
        InstallShellSubsystems(*running, dataDir, settings, true);
        engine::PhysicsWorld::Install(*running);
        if (beforeUi) beforeUi(*running);
        engine::UiSystem::Install(*running);
        RegisterMiniGames(*running);
        RegisterShellScenes(*running);
        RegisterHomeScene(*running);
        ASSERT_TRUE(running->LoadSceneNow(startScene));
    }

    // Launches and runs until the home form has been shown.
    void LaunchToHome() {
        Launch();
        RunUntil([this] { return HomeForm() != nullptr && HomeForm()->isOpened; }, 20.0);
        ASSERT_NE(HomeForm(), nullptr) << "still in " << running->activeSceneName();
        ASSERT_TRUE(HomeForm()->isOpened);
        Run(1.5);  // the app-open ad of a session start shows over the home screen and closes
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) {
            running->Frame(kStep);
        }
    }
    // Frames until `done` holds or `limit` seconds of frames have run.
    void RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kStep); i < n && !done(); ++i) {
            running->Frame(kStep);
        }
    }

    Form_Home* HomeForm() const {
        if (!SceneManager::ins || running->activeSceneName() != kSceneHome) return nullptr;
        return dynamic_cast<Form_Home*>(SceneManager::ins->form_Home.Get());
    }
    Form_GamePlay* GamePlayForm() const {
        if (!SceneManager::ins) return nullptr;
        return dynamic_cast<Form_GamePlay*>(SceneManager::ins->form_GamePlay.Get());
    }
    GameSave& save() { return DataManager::ins->gameSave; }
    std::string Stored(std::string_view key) { return engine::PlayerPrefs::GetString(key); }
    int Events(std::string_view name, std::string_view containing = {}) {
        int count = 0;
        for (const auto& e : running->Get<engine::AnalyticsService>()->RecentEvents()) {
            count += e.name == name && e.line.find(containing) != std::string::npos;
        }
        return count;
    }

    std::filesystem::path dataDir;
    engine::ServiceSettings settings = FastServiceSettings();
    std::unique_ptr<engine::Engine> running;
    GameSave saved;
    std::optional<std::string> storedMoney;
    std::function<void(Form_GamePlay&)> gamePlayBuilt;
    std::function<void(engine::Engine&)> beforeUi;  // e.g. the renderer, before the canvases
};

}  // namespace game::test
