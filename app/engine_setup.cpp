#include "app/engine_setup.h"

#include <cstdlib>

#include "ads/remote_defaults.h"
#include "common/humanoid_setup.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_ahead.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

// Holds every sound while the game is in the background.
class AudioPauser : public engine::Behaviour {
  public:
    void OnApplicationPause(bool paused) override {
        if (auto* audio = world().engine().Get<engine::AudioSystem>()) audio->SetPaused(paused);
    }
};

}  // namespace

void InstallSubsystems(engine::Engine& engine, const engine::RunOptions& options) {
    // The glyph atlases bake and the first screen's music renders on worker threads while the
    // rest starts up.
    if (!options.headless) engine::Font::Prefetch();
    engine::GameClipAhead("music_home");
    engine::InputSystem::Install(engine);
    engine::ScriptedInput::Install(engine);
    const bool noWindow = options.headless || !options.screenshotPath.empty();
    // Runs without a window are silent (SD_AUDIO=openal still asks for a device).
    engine::AudioSettings audio;
    if (noWindow) audio.backend = engine::AudioBackend::Null;
    if (const char* choice = std::getenv("SD_AUDIO"); choice != nullptr && *choice != '\0') {
        audio.backend = engine::AudioBackend::Auto;
    }
    engine::AudioSystem::Install(engine, audio);
    engine::GameObject& pauser = engine.world().CreateObject("AudioPauser");
    engine.world().DontDestroyOnLoad(pauser);
    pauser.AddComponent<AudioPauser>();
    engine::InstalledServices services =
        engine::Services::Install(engine, options.dataDir, noWindow);
    game::RegisterShippedRemoteValues(services.remoteConfig);
    engine::PhysicsWorld::Install(engine);
    engine::NavMeshSystem::Install(engine);
    engine::TweenManager::Install(engine);
    engine::AnimationSystem::Install(engine);
    engine::RegisterHumanoidClips();
    if (!options.headless) {
        // The renderer exists before the first scene so its canvases find it.
        engine.Emplace<engine::Renderer>(engine);
        game::InstallHumanoidVisuals();
    }
    engine::UiSystem::Install(engine);
}

}  // namespace app
