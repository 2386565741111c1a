#include "shell/kit/minigame_module.h"

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"

namespace game {

namespace {

// A pilot's finger must not outlive its scene: a careless player holding the screen when it
// loses, or an autopilot running over the line, would leave the next scene's pilot (or a person)
// pressing a finger that is already down, which never starts a new touch.
class LiftPilotFingers : public engine::Behaviour {
  public:
    void OnDestroy() override {
        if (auto* script = world().engine().Get<engine::ScriptedInput>()) script->ReleaseAll();
    }
};

void BuildScene(const MiniGameModule::Builder& build, engine::World& world,
                std::string_view scene) {
    const Pilot pilot = ScenePilot();
    build(world, MiniGameBuild{scene, pilot});
    if (pilot != Pilot::Person) world.CreateObject("PilotFingers").AddComponent<LiftPilotFingers>();
}

}  // namespace

Pilot& ScenePilot() {
    static Pilot pilot = Pilot::Person;
    return pilot;
}

void RegisterMiniGames(engine::Engine& engine, std::span<const MiniGameModule> modules,
                       Pilot pilot) {
    ScenePilot() = pilot;
    for (const MiniGameModule& module : modules) {
        if (!module.build) {
            engine::Log::Error("mini-game {}: no scene builder; its scenes stay unregistered",
                               module.folder);
            continue;
        }
        for (std::string_view scene : module.scenes) {
            engine.scenes().Register(std::string(scene),
                                     [build = module.build, scene](engine::World& world) {
                                         BuildScene(build, world, scene);
                                     });
        }
        if (module.registerExtras) module.registerExtras();
    }
}

}  // namespace game
