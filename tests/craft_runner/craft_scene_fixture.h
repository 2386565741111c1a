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

class CraftSceneTest : public MiniGameSceneTest<CraftStubEndGame, CraftStubRevive> {
  protected:
    CraftSceneTest() : MiniGameSceneTest("craft") {}

    void Launch(Pilot pilot, int seasons = 0, std::uint32_t seed = 11,
                const char* scene = "CraftRunner_ios",
                const std::function<void(engine::Engine&)>& beforeScene = {}) {
        engine::Random::Global().Seed(seed);
        StartShell(beforeScene);
        ASSERT_TRUE(DataManager::ins);
        DataManager::ins->gameSave.victoryAllCount = seasons;
        const MiniGameModule modules[] = {MiniGameModule_craft_runner()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow(scene));
        ASSERT_TRUE(Craft_GameManager::Ins);
        Run(0.1);
        ASSERT_GE(manager().trackIndex, 0) << "the track is laid";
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
};

}  // namespace game::test
