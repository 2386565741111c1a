#pragma once
// Registers the template "Popup_Skin". Call before the start-up scene loads (next to
// RegisterShellPopups), so the game manager finds it by name when it wakes.

#include "platform/core/engine.h"

namespace game {

void RegisterSkinsPopup(engine::Engine& engine);

// The builder itself, for tools and tests that place the popup on their own.
engine::GameObject& BuildPopupSkin(engine::World& world);

}  // namespace game
