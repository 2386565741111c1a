#pragma once
// An engine with physics, animation, tweens, input and the run-long managers (GameManager and
// DataManager against a temp preference store), and helpers that build parts of the Red Light
// Green Light scene by the scene's own builders.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "minigames/red_light_green_light/ai_cone_detection.h"
#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_form.h"
#include "minigames/red_light_green_light/rlgl_scene.h"
#include "minigames/red_light_green_light/rlgl_settings.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"

namespace game::test {

class RlglTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 90.0;

    void SetUp() override {
        char pattern[] = "/tmp/sd-rlgl-XXXXXX";
        dataDir = mkdtemp(pattern);
        engine::Random::Global().Seed(7);
    }
    void TearDown() override {
        running.reset();
        std::filesystem::remove_all(dataDir);
    }

    // The engine and the run-long managers, without any scene of the mini-game yet.
    void Launch() {
        running = std::make_unique<engine::Engine>();
        auto store = engine::PreferenceStore::Open(dataDir);
        ASSERT_TRUE(store);
        engine::Preferences::Install(*running, std::move(*store));
        engine::InputSystem::Install(*running);
        engine::ScriptedInput::Install(*running);
        engine::PhysicsWorld::Install(*running);
        engine::TweenManager::Install(*running);
        engine::AnimationSystem::Install(*running);
        engine::RegisterHumanoidClips();
        engine::World::AwakeBatch batch(running->world());
        engine::GameObject& go = running->world().CreateObject("GameManager");
        go.AddComponent<GameManager>();
        go.AddComponent<DataManager>();
    }

    // A match with its form and doll, no contestants yet (AddContestant adds them).
    void BuildMatch() {
        engine::World& world = running->world();
        engine::World::AwakeBatch batch(world);
        form = &world.CreateObject("Form").AddComponent<RlglGamePlayForm>();
        match = &world.CreateObject("Match").AddComponent<RedLightGreenLight>();
        match->form = engine::Ref<RlglGamePlayForm>(form);
        match->botStartJitter = 0.0f;  // contestants stay exactly where a test puts them
        doll = &BuildDoll(world, *match, settings);
        match->doll = engine::Ref<Doll>(doll);
    }

    // Contestant `id` (0 the player) standing at `at`; with `free` it floats with no drag so a
    // velocity given to it stays.
    PlayerBase& AddContestant(int id, engine::Vec3 at, bool free = false) {
        engine::World& world = running->world();
        engine::World::AwakeBatch batch(world);
        PlayerBase& p = BuildContestant(world, nullptr, id, at, settings);
        if (free) {
            p.rigid->SetUseGravity(false);
            p.rigid->SetDrag(0.0f);
        }
        while (static_cast<int>(match->listAllPlayer.size()) <= id) {
            match->listAllPlayer.emplace_back();
        }
        match->listAllPlayer[static_cast<std::size_t>(id)] = engine::Ref<PlayerBase>(&p);
        if (id == 0) match->myPlayer = engine::Ref<MyPlayer>(dynamic_cast<MyPlayer*>(&p));
        return p;
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
            running->Frame(kFrame);
        }
    }
    double Now() const { return running->clock().time(); }
    GameSave& save() { return DataManager::ins->gameSave; }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> running;
    RlglSettings settings;
    RlglGamePlayForm* form = nullptr;
    RedLightGreenLight* match = nullptr;
    Doll* doll = nullptr;
};

}  // namespace game::test
