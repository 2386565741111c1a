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

class RlglSceneTest : public MiniGameSceneTest<> {
  protected:
    RlglSceneTest() : MiniGameSceneTest("rlgl") {}

    void SetUp() override {
        MiniGameSceneTest::SetUp();
        engine::Random::Global().Seed(11);
    }

    // `beforeScene` runs once the engine and its subsystems exist (a renderer, for pictures).
    void Launch(bool autoplay, const std::function<void(engine::Engine&)>& beforeScene = {}) {
        Launch(autoplay ? Pilot::Autopilot : Pilot::Person, beforeScene);
    }
    void Launch(Pilot pilot, const std::function<void(engine::Engine&)>& beforeScene = {}) {
        StartShell(beforeScene);
        const MiniGameModule modules[] = {MiniGameModule_red_light_green_light()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow("RedLightGreenLight_reskin"));
        ASSERT_TRUE(RedLightGreenLight::ins);
    }

    RedLightGreenLight& match() { return *RedLightGreenLight::ins; }
    MyPlayer& player() { return *match().myPlayer; }
    RlglGamePlayForm& form() { return *match().form; }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }
};

}  // namespace game::test
