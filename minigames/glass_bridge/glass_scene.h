#pragma once
// Builds the glass-bridge scene: the water and the towers, the start platform, the bridge
// builder, the player and the bots, the cameras, the sounds and the head-up form.

#include "minigames/glass_bridge/glass_settings.h"
#include "shell/core/game_enums.h"

namespace engine {
class World;
}

namespace GlassGame3 {

class GlassGameHandle;
class GlassGamePlayForm;
class ManagePlayerGlass;

struct GlassSceneParts {
    GlassGameHandle* hub = nullptr;
    ManagePlayerGlass* player = nullptr;
    GlassGamePlayForm* form = nullptr;
};

GlassSceneParts BuildGlassScene(engine::World& world, const game::GlassSettings& settings,
                                game::FormUI id);

}  // namespace GlassGame3
