#pragma once
// The real team-up scene in a headless run of the shell: the run-long managers made as the
// start-up scene makes them, stand-in end-of-game and revive popups that record what the
// mini-game asked for, and the scene loaded by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "minigames/team_up/module.h"
#include "minigames/team_up/team_up_circle.h"
#include "minigames/team_up/team_up_contestants.h"
#include "minigames/team_up/team_up_form.h"
#include "minigames/team_up/team_up_game.h"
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
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/popups.h"
#include "tests/support/minigame_scene_test.h"

namespace game::test {

class TeamUpSceneTest : public MiniGameSceneTest<> {
  public:
    TeamUpSceneTest() : MiniGameSceneTest("team-up") {}

    void SetUp() override {
        MiniGameSceneTest::SetUp();
        engine::Random::Global().Seed(seed);
    }

    // `beforeScene` runs once the engine and its subsystems exist (a renderer, for pictures).
    // `season` is the save's victoryAllCount for the run.
    void Launch(Pilot pilot, const std::function<void(engine::Engine&)>& beforeScene = {},
                int season = 0) {
        engine::Random::Global().Seed(seed);
        StartShell(beforeScene);
        if (DataManager::ins) DataManager::ins->gameSave.victoryAllCount = season;
        const MiniGameModule modules[] = {MiniGameModule_team_up()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow("Scene_TeamUp1"));
        ASSERT_TRUE(TeamUp_GameManager::instance);
    }

    TeamUp_GameManager& gm() { return *TeamUp_GameManager::instance; }
    TeamUp_UIManager& hud() { return *TeamUp_UIManager::instance; }
    TeamUp_Player& player() { return *TeamUp_Player::instance; }
    TeamUpGamePlayForm& form() { return *hud().form; }
    // Presses READY and runs until the first wave's clock runs.
    void Ready() {
        gm().Onclick_TapToReady();
        ASSERT_TRUE(RunUntil([&] { return gm().isStartGame; }, 10.0));
    }
    // Runs until the current wave's eliminations have run.
    bool RunToWaveEnd(double limit = 25.0) {
        const int ended = gm().wavesEnded();
        return RunUntil([&] { return gm().wavesEnded() > ended; }, limit);
    }
    // Puts the player in the middle of circle `index` (it joins there on its next update).
    void StandIn(int index) {
        TeamUp_Circle* c = gm().Circle(index);
        ASSERT_NE(c, nullptr);
        player().transform().SetPosition(c->transform().position());
    }
    // Keeps the player in the middle of circle `index` until the wave's eliminations have run.
    bool HoldPlaceToWaveEnd(int index = 0, double limit = 25.0) {
        const int ended = gm().wavesEnded();
        for (int i = 0, n = static_cast<int>(limit / kFrame); i < n; ++i) {
            if (gm().wavesEnded() > ended) return true;
            if (TeamUp_Circle* c = gm().Circle(index); c != nullptr && !gm().changeWave) {
                player().transform().SetPosition(c->transform().position());
                player().StopSlide();
            }
            running->Frame(kFrame);
        }
        return gm().wavesEnded() > ended;
    }
    // Keeps the player in the middle of its circle every frame while `frames` run.
    void HoldPlaceFor(double seconds, int index = 0) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
            if (TeamUp_Circle* c = gm().Circle(index)) {
                player().transform().SetPosition(c->transform().position());
                player().StopSlide();
            }
            running->Frame(kFrame);
        }
    }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }

    std::uint64_t seed = 11;
};

}  // namespace game::test
