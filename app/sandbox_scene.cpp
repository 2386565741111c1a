#include "app/sandbox_scene.h"

#include "common/timer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace app {
namespace {

// Spins its object and counts the launches in the preference store.
class SandboxSpinner : public engine::Behaviour {
  public:
    void Start() override {
        const int launches = engine::PlayerPrefs::GetInt("SandboxLaunches", 0) + 1;
        engine::PlayerPrefs::SetInt("SandboxLaunches", launches);
        engine::PlayerPrefs::Save();
        engine::Log::Info("Sandbox started (launch {})", launches);
        game::Timer::Schedule(*this, 1.0f, [] { engine::Log::Info("Sandbox ran for a second"); });
    }
    void Update() override {
        transform().Rotate(engine::Vector3::up, 90.0f * engine::Time::deltaTime());
    }
};

}  // namespace

void RegisterSandboxScene(engine::Engine& engine) {
    engine.scenes().Register(kSandboxScene, [](engine::World& world) {
        engine::GameObject& spinner = world.CreateObject("Spinner");
        spinner.AddComponent<SandboxSpinner>();
    });
}

}  // namespace app
