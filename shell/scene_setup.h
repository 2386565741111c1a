#pragma once
// What every scene of the game has: its navigator, the form canvas, the popup canvas above it
// and the full-screen input blocker (inactive until something blocks input).

#include "platform/core/world.h"
#include "shell/scene_manager.h"

namespace engine {
class Transform;
}

namespace game {

struct SceneUi {
    SceneManager& navigator;
    engine::Transform& formCanvas;
    engine::Transform& popupCanvas;
};

// Builds the navigator and the canvases; the caller builds the form under `formCanvas` and sets
// `navigator.formCurrent` (and the matching form_ field).
SceneUi BuildSceneNavigator(engine::World& world);

}  // namespace game
