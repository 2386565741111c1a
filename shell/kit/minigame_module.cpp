#include "shell/kit/minigame_module.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {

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
                                         build(world, MiniGameBuild{scene, ScenePilot()});
                                     });
        }
        if (module.registerExtras) module.registerExtras();
    }
}

}  // namespace game
