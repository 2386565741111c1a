#pragma once
// The real tug-of-war scene in a headless run of the shell: the run-long managers made as the
// start-up scene makes them, stand-in end-of-game and revive popups that record what the
// mini-game asked for, and the scene loaded by name, for a chosen season.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "common/ui_helpers.h"
#include "minigames/tug_of_war/module.h"
#include "minigames/tug_of_war/tug_components.h"
#include "minigames/tug_of_war/tug_figures.h"
#include "minigames/tug_of_war/tug_form.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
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
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/popups.h"
#include "shell/scene_manager.h"
#include "tests/support/minigame_scene_test.h"

namespace game::test {

using TugEndGame = StubEndGame;
using TugRevive = StubRevive;

class TugSceneTest : public MiniGameSceneTest<TugEndGame, TugRevive> {
  protected:
    TugSceneTest() : MiniGameSceneTest("tug") {}

    void SetUp() override {
        MiniGameSceneTest::SetUp();
        engine::Random::Global().Seed(seed);
    }

    // `beforeScene` runs once the engine and its subsystems exist (a renderer, for pictures).
    void Launch(Pilot pilot, int season = 0,
                const std::function<void(engine::Engine&)>& beforeScene = {}) {
        StartShell(beforeScene);
        ASSERT_TRUE(DataManager::ins);
        DataManager::ins->gameSave.victoryAllCount = season;
        const MiniGameModule modules[] = {MiniGameModule_tug_of_war()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow("TugOfWar_Reskin"));
        ASSERT_TRUE(G8_GameManager::Ins);
        ASSERT_TRUE(G8_MatchManager::Ins);
        ASSERT_TRUE(G8_InputController::Ins);
    }

    // Runs the camera's opening and presses START as a person would.
    void StartMatch() {
        Run(0.5);  // the scene's first frames hide the panels
        ASSERT_TRUE(RunUntil(
            [this] {
                return gm().startPanel->activeInHierarchy() &&
                       !(SceneManager::ins && SceneManager::ins->IsInputBlocked());
            },
            8.0));
        Run(0.2);  // a person's reaction to the panel
        script().ClickElement("StartButton");
        ASSERT_TRUE(RunUntil([this] { return gm().isStartGame; }, 1.0));
    }
    // Holds the gauge's level at `level` this frame (a stand-in for a perfect tapper).
    void HoldLevel(float level) { input().statusSlider->SetValue(level); }
    float BandMiddle() { return 0.5f * (input().normalizedBot + input().normalizedTop); }
    // A level well outside the band.
    float OutsideBand() { return input().normalizedBot > 30.0f ? 2.0f : 98.0f; }

    G8_GameManager& gm() { return *G8_GameManager::Ins; }
    G8_MatchManager& match() { return *G8_MatchManager::Ins; }
    G8_InputController& input() { return *G8_InputController::Ins; }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }
    double now() { return running->clock().time(); }

    unsigned seed = 7;
};

}  // namespace game::test
