#pragma once
// How a mini-game bench or picture program boots its engine: the engine layers a mini-game
// scene uses over a preference store (silent audio, scripted input, physics, navigation, tweens,
// animation, the UI) and the run-long managers made as the start-up scene makes them, then one
// frame.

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

// What a scene may go without (the scripted input, the navigation) or want (ads skipped).
struct BootOptions {
    bool scriptedInput = true;
    bool navigation = true;
    bool skipAds = false;  // the game manager's isSkipAds: rewarded ads granted at once
};

inline void BootMiniGameBench(engine::Engine& engine, engine::PreferenceStore store, double frame,
                              BootOptions options = {}) {
    engine::Preferences::Install(engine, std::move(store));
    engine::InputSystem::Install(engine);
    if (options.scriptedInput) engine::ScriptedInput::Install(engine);
    engine::AudioSystem::Install(engine, {engine::AudioBackend::Null, {}});
    engine::PhysicsWorld::Install(engine);
    if (options.navigation) engine::NavMeshSystem::Install(engine);
    engine::TweenManager::Install(engine);
    engine::AnimationSystem::Install(engine);
    engine::RegisterHumanoidClips();
    engine::UiSystem::Install(engine);
    {
        engine::World::AwakeBatch batch(engine.world());
        engine::GameObject& go = engine.world().CreateObject("GameManager");
        game::GameManager& gm = go.AddComponent<game::GameManager>();
        gm.isFirstOpen_FormHome = true;
        gm.isSkipAds = options.skipAds;
        go.AddComponent<game::DataManager>();
        engine.world().DontDestroyOnLoad(go);
    }
    engine.Frame(frame);
}

}  // namespace bench
