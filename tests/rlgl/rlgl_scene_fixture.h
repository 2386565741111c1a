#pragma once
// The real scene of Red Light Green Light in a headless run of the shell: the run-long
// managers made as the start-up scene makes them, stand-in end-of-game and revive popups that
// record what the mini-game asked for, and the scene loaded by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "minigames/red_light_green_light/module.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_form.h"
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
#include "tests/support/minigame_scene_test.h"

namespace game::test {

class RlglSceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 90.0;

    void SetUp() override {
        char pattern[] = "/tmp/sd-rlgl-scene-XXXXXX";
        dataDir = mkdtemp(pattern);
        StubEndGame::shows = 0;
        StubEndGame::win = false;
        StubRevive::shows = 0;
        StubRevive::lastAction = nullptr;
        engine::Random::Global().Seed(11);
        engine::Screen::Set(540, 960);
    }
    void TearDown() override {
        StubRevive::lastAction = nullptr;
        running.reset();
        std::filesystem::remove_all(dataDir);
    }

    // `beforeScene` runs once the engine and its subsystems exist (a renderer, for pictures).
    void Launch(bool autoplay, const std::function<void(engine::Engine&)>& beforeScene = {}) {
        Launch(autoplay ? Pilot::Autopilot : Pilot::Person, beforeScene);
    }
    void Launch(Pilot pilot, const std::function<void(engine::Engine&)>& beforeScene = {}) {
        running = NewMiniGameEngine(dataDir);
        if (beforeScene) beforeScene(*running);
        engine::UiSystem::Install(*running);
        RegisterStubPopups<StubEndGame, StubRevive>(*running);
        {
            engine::World::AwakeBatch batch(running->world());
            engine::GameObject& go = running->world().CreateObject("GameManager");
            GameManager& gm = go.AddComponent<GameManager>();
            // The first-launch path: the scene's form shows at once.
            gm.isFirstOpen_FormHome = true;
            go.AddComponent<DataManager>();
            running->world().DontDestroyOnLoad(go);
        }
        running->Frame(kFrame);
        const MiniGameModule modules[] = {MiniGameModule_red_light_green_light()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow("RedLightGreenLight_reskin"));
        ASSERT_TRUE(RedLightGreenLight::ins);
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

    RedLightGreenLight& match() { return *RedLightGreenLight::ins; }
    MyPlayer& player() { return *match().myPlayer; }
    RlglGamePlayForm& form() { return *match().form; }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> running;
};

}  // namespace game::test
