#pragma once
// What every mini-game's busiest-frame bench sets up: the engine layers a mini-game scene uses
// over a preference store (silent audio, scripted input, physics, navigation, tweens, animation,
// the UI) and the run-long managers made as the start-up scene makes them, then one frame.

#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"

namespace bench {

inline void BootMiniGameBench(engine::Engine& engine, engine::PreferenceStore store, double frame) {
    engine::Preferences::Install(engine, std::move(store));
    engine::InputSystem::Install(engine);
    engine::ScriptedInput::Install(engine);
    engine::AudioSystem::Install(engine, {engine::AudioBackend::Null, {}});
    engine::PhysicsWorld::Install(engine);
    engine::NavMeshSystem::Install(engine);
    engine::TweenManager::Install(engine);
    engine::AnimationSystem::Install(engine);
    engine::RegisterHumanoidClips();
    engine::UiSystem::Install(engine);
    {
        engine::World::AwakeBatch batch(engine.world());
        engine::GameObject& go = engine.world().CreateObject("GameManager");
        go.AddComponent<game::GameManager>().isFirstOpen_FormHome = true;
        go.AddComponent<game::DataManager>();
        engine.world().DontDestroyOnLoad(go);
    }
    engine.Frame(frame);
}

}  // namespace bench
