#pragma once
// The real shell run headless with the level map and the transition screen registered: the
// run-long managers in a start-up scene of their own, then a home scene with a navigator and a
// plain form. Every scene the map may load is registered as an empty scene with a navigator.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/firebase_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"
#include "shell/levels/popup_levels.h"
#include "shell/levels/register_levels.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"
#include "shell/shell_scenes.h"
#include "tests/support/running_shell_test.h"
#include "tests/support/shell_harness.h"

namespace game::test {

class PlainForm : public FormBase {};

class LevelsTest : public RunningShellTest<60> {
  public:
    // The map's catalogue in these tests: the pair rule needs the older Move Stop Move value.
    inline static const std::vector<MiniGame> kCatalogue = {
        MiniGame::RedLightGreenLight_reskin, MiniGame::MoveStopMove, MiniGame::MoveStopMove_ios,
        MiniGame::TugOfWar_Reskin};
    // Scenes a start from the map may reach, besides the home scene.
    inline static const std::vector<MiniGame> kScenes = {
        MiniGame::RedLightGreenLight_reskin, MiniGame::MoveStopMove,
        MiniGame::MoveStopMove_dark,         MiniGame::MoveStopMove_ios,
        MiniGame::MoveStopMove_dark_ios,     MiniGame::TugOfWar_Reskin};

    void SetUp() override {
        dataDir = MakeTempDataDir("sd-levels");
        Hooks() = {};
    }
    void TearDown() override {
        if (running) running->SendApplicationQuit();
        running.reset();
        Hooks() = {};
        std::filesystem::remove_all(dataDir);
    }

    // Starts the managers with the test catalogue, lets `prepare` adjust the record and the game
    // manager, then opens the home scene.
    void Launch(const std::function<void(GameSave&, GameManager&)>& prepare = {}) {
        running = std::make_unique<engine::Engine>();
        InstallShellSubsystems(*running, dataDir, FastServiceSettings(), true);
        if (beforeUi) beforeUi(*running);
        engine::UiSystem::Install(*running);
        RegisterLevelsAndTransition(*running);
        for (MiniGame m : kScenes) {
            running->scenes().Register(std::string(NameOf(m)),
                                       [](engine::World& w) { BuildPlainScene(w); });
        }
        running->scenes().Register(std::string(kSceneHome),
                                   [](engine::World& w) { BuildPlainScene(w); });
        running->scenes().Register("Boot", [](engine::World& w) { BuildRunLongManagers(w); });
        ASSERT_TRUE(running->LoadSceneNow("Boot"));
        Run(0.5);
        ASSERT_TRUE(DataManager::ins && DataManager::ins->isLoaded);
        GameManager& gm = *GameManager::ins;
        gm.isFirstOpen_FormHome = true;  // scenes show their form at once
        gm.listMiniGame = kCatalogue;
        GameSave& s = save();
        s.list_Minigames.clear();
        for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
            s.list_Minigames.emplace_back(static_cast<int>(i), std::string(NameOf(kCatalogue[i])));
        }
        if (prepare) prepare(s, gm);
        ASSERT_TRUE(running->LoadSceneNow(kSceneHome));
        Run(0.6);  // past the navigator's start-up input block
    }

    static void BuildPlainScene(engine::World& w) {
        const SceneUi scene = BuildSceneNavigator(w);
        engine::GameObject& formObject = w.CreateObject("Form", &scene.formCanvas);
        PlainForm& form = formObject.AddComponent<PlainForm>();
        scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
    }

    Popup_Levels* OpenMap() {
        SceneManager::ins->ShowPopup_Levels();
        Run(0.1);
        return static_cast<Popup_Levels*>(SceneManager::ins->popup_Levels.Get());
    }
    static void Tap(Card_Minigame& card) { card.GetComponent<engine::Button>()->onClick.Invoke(); }

    const std::string& Scene() const { return running->activeSceneName(); }

    std::vector<engine::AnalyticsEvent> Events(std::string_view name) {
        std::vector<engine::AnalyticsEvent> found;
        for (const auto& e : running->Get<engine::AnalyticsService>()->RecentEvents()) {
            if (e.name == name) found.push_back(e);
        }
        return found;
    }
    GameSave Stored() {
        auto parsed = FromJson(engine::PlayerPrefs::GetString(std::string(DataManager::kSaveKey)));
        return parsed ? *parsed : GameSave();
    }
};

}  // namespace game::test
