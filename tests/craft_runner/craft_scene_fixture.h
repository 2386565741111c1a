#pragma once
// The real Craft runner scene in a headless run of the shell: the run-long managers made as the
// start-up scene makes them, stand-in end-of-game and revive popups that record what the race
// asked for, and the scene loaded by name with a chosen pilot and season.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "minigames/craft_runner/craft_form.h"
#include "minigames/craft_runner/craft_runner.h"
#include "minigames/craft_runner/module.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/popups.h"
#include "tests/support/minigame_scene_test.h"

namespace game::test {

using CraftStubEndGame = StubEndGame;
using CraftStubRevive = StubRevive;

class CraftSceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 90.0;

    void SetUp() override {
        char pattern[] = "/tmp/sd-craft-scene-XXXXXX";
        dataDir = mkdtemp(pattern);
        CraftStubEndGame::shows = 0;
        CraftStubEndGame::win = false;
        CraftStubRevive::shows = 0;
        CraftStubRevive::lastAction = nullptr;
        engine::Screen::Set(540, 960);
    }
    void TearDown() override {
        CraftStubRevive::lastAction = nullptr;
        running.reset();
        std::filesystem::remove_all(dataDir);
    }

    void Launch(Pilot pilot, int seasons = 0, std::uint32_t seed = 11,
                const char* scene = "CraftRunner_ios",
                const std::function<void(engine::Engine&)>& beforeScene = {}) {
        engine::Random::Global().Seed(seed);
        running = NewMiniGameEngine(dataDir);
        if (beforeScene) beforeScene(*running);
        engine::UiSystem::Install(*running);
        RegisterStubPopups<CraftStubEndGame, CraftStubRevive>(*running);
        {
            engine::World::AwakeBatch batch(running->world());
            engine::GameObject& go = running->world().CreateObject("GameManager");
            GameManager& gm = go.AddComponent<GameManager>();
            gm.isFirstOpen_FormHome = true;  // the first-launch path: the form shows at once
            go.AddComponent<DataManager>();
            running->world().DontDestroyOnLoad(go);
        }
        running->Frame(kFrame);
        ASSERT_TRUE(DataManager::ins);
        DataManager::ins->gameSave.victoryAllCount = seasons;
        const MiniGameModule modules[] = {MiniGameModule_craft_runner()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow(scene));
        ASSERT_TRUE(Craft_GameManager::Ins);
        Run(0.1);
        ASSERT_GE(manager().trackIndex, 0) << "the track is laid";
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
            running->Frame(kFrame);
        }
    }
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kFrame); i < n; ++i) {
            if (done()) return true;
            running->Frame(kFrame);
        }
        return done();
    }

    // Starts the race with a tap on the overlay.
    void StartRace() {
        script().Tap({270, 300});
        ASSERT_TRUE(RunUntil([this] { return manager().isStartGame; }, 1.0));
        Run(0.1);
    }

    // The active objects of the track tagged `tag`, nearest the start first.
    std::vector<engine::GameObject*> Tagged(const char* tag) {
        std::vector<engine::GameObject*> all = running->world().FindGameObjectsWithTag(tag);
        std::sort(all.begin(), all.end(), [](engine::GameObject* a, engine::GameObject* b) {
            return a->transform().position().z < b->transform().position().z;
        });
        return all;
    }

    // Puts the player's runner at `at`, standing, facing down the track.
    void PlacePlayer(engine::Vec3 at) {
        Craft_PlayerController& p = player();
        p.gameObject().SetActive(false);
        p.transform().SetPosition(at);
        p.velocity = {0, 0, 0};
        p.gameObject().SetActive(true);
    }

    Craft_GameManager& manager() { return *Craft_GameManager::Ins; }
    Craft_PlayerController& player() { return *Craft_PlayerController::Ins; }
    CraftGamePlayForm& form() { return *manager().form; }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> running;
};

}  // namespace game::test
