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

class SutDatSceneTest : public MiniGameSceneTest<SutDatStubEndGame, SutDatStubRevive> {
  protected:
    SutDatSceneTest() : MiniGameSceneTest("sutdat") {}

    void SetUp() override {
        MiniGameSceneTest::SetUp();
        engine::Random::Global().Seed(seed);
    }

    // `season` is written to the save before the scene wakes; `beforeScene` runs once the
    // engine and its subsystems exist (a renderer, for pictures).
    void Launch(Pilot pilot, int season = 0,
                const std::function<void(engine::Engine&)>& beforeScene = {},
                const std::string& scene = "SutDat_Reskin") {
        StartShell(beforeScene);
        DataManager::ins->gameSave.victoryAllCount = season;
        const MiniGameModule modules[] = {MiniGameModule_snowball_arena()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow(scene));
        ASSERT_TRUE(Sut_Dat_GameController::instance);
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
};

}  // namespace game::test
