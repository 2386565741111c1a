#pragma once
// The real snowball arena in a headless run of the shell: the run-long managers made as the
// start-up scene makes them, stand-in end-of-game and revive popups that record what the
// mini-game asked for, and the scene loaded by name with the pilot a test chooses.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "minigames/snowball_arena/module.h"
#include "minigames/snowball_arena/sutdat_bots.h"
#include "minigames/snowball_arena/sutdat_controller.h"
#include "minigames/snowball_arena/sutdat_floor.h"
#include "minigames/snowball_arena/sutdat_form.h"
#include "minigames/snowball_arena/sutdat_player.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/popups.h"
#include "shell/scene_manager.h"
#include "tests/support/minigame_scene_test.h"

namespace game::test {

using SutDatStubEndGame = StubEndGame;
using SutDatStubRevive = StubRevive;

class SutDatSceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 90.0;

    void SetUp() override {
        char pattern[] = "/tmp/sd-sutdat-scene-XXXXXX";
        dataDir = mkdtemp(pattern);
        SutDatStubEndGame::shows = 0;
        SutDatStubEndGame::win = false;
        SutDatStubRevive::shows = 0;
        SutDatStubRevive::lastAction = nullptr;
        engine::Random::Global().Seed(seed);
        engine::Screen::Set(540, 960);
    }
    void TearDown() override {
        SutDatStubRevive::lastAction = nullptr;
        running.reset();
        std::filesystem::remove_all(dataDir);
    }

    // `season` is written to the save before the scene wakes; `beforeScene` runs once the
    // engine and its subsystems exist (a renderer, for pictures).
    void Launch(Pilot pilot, int season = 0,
                const std::function<void(engine::Engine&)>& beforeScene = {},
                const std::string& scene = "SutDat_Reskin") {
        running = NewMiniGameEngine(dataDir);
        if (beforeScene) beforeScene(*running);
        engine::UiSystem::Install(*running);
        RegisterStubPopups<SutDatStubEndGame, SutDatStubRevive>(*running);
        {
            engine::World::AwakeBatch batch(running->world());
            engine::GameObject& go = running->world().CreateObject("GameManager");
            GameManager& gm = go.AddComponent<GameManager>();
            gm.isFirstOpen_FormHome = true;
            go.AddComponent<DataManager>();
            running->world().DontDestroyOnLoad(go);
        }
        running->Frame(kFrame);
        DataManager::ins->gameSave.victoryAllCount = season;
        const MiniGameModule modules[] = {MiniGameModule_snowball_arena()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow(scene));
        ASSERT_TRUE(Sut_Dat_GameController::instance);
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
            running->Frame(kFrame);
        }
    }
    // Runs until `done` holds or `limit` seconds have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kFrame); i < n; ++i) {
            if (done()) return true;
            running->Frame(kFrame);
        }
        return done();
    }
    // Starts the match the way a person does: a tap once the navigator lets input through.
    void StartMatch() {
        ASSERT_TRUE(RunUntil(
            [] { return !SceneManager::ins || !SceneManager::ins->IsInputBlocked(); }, 3.0));
        script().Tap({270, 300});
        ASSERT_TRUE(RunUntil([this] { return controller().isPlay; }, 1.0));
    }
    // A snowball dropped straight onto `at` (x, z), landing after `seconds`.
    Sut_Dat_SnowBall* DropOn(engine::Vec3 at, float seconds) {
        engine::GameObject* ball = Sut_Dat_ObjectPooler::instance->SpawnFromPool(
            kPoolSnowballs, {at.x, 23.0f, at.z}, engine::kIdentityRotation);
        if (ball == nullptr) return nullptr;
        auto* script = ball->GetComponent<Sut_Dat_SnowBall>();
        script->OnActive({at.x, 0.1f, at.z}, nullptr, seconds);
        return script;
    }

    // The player takes the revive: the popup closes and its action runs.
    void AcceptRevive() {
        ASSERT_TRUE(SutDatStubRevive::lastAction);
        const auto action = SutDatStubRevive::lastAction;
        SutDatStubRevive::lastAction = nullptr;
        SceneManager::ins->session().ReviveClosed(true);
        if (PopupReviveBase* popup = SceneManager::ins->popup_Revive.Get()) popup->Close(false);
        action();
    }

    Sut_Dat_GameController& controller() { return *Sut_Dat_GameController::instance; }
    Sut_Dat_PlayerController& playerController() { return *Sut_Dat_PlayerController::instance; }
    Sut_Dat_MyPlayer& player() { return *controller().myPlayer; }
    SutDatGamePlayForm& form() { return *controller().form; }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }
    int SolidBricks() { return playerController().SolidBricks(); }

    unsigned seed = 11;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> running;
};

}  // namespace game::test
