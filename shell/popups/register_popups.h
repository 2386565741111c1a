#pragma once
// Registers the templates of the popups that end a mini-game: "Popup_EndGame", "Popup_Revive"
// and "Popup_WinAll". Call before the start-up scene loads, so the game manager finds them by
// name when it wakes.

#include "platform/core/engine.h"

namespace game {

void RegisterShellPopups(engine::Engine& engine);

// The builders themselves, for tools and tests that place a popup on their own.
engine::GameObject& BuildPopupEndGame(engine::World& world);
engine::GameObject& BuildPopupRevive(engine::World& world);
engine::GameObject& BuildPopupWinAll(engine::World& world);

}  // namespace game
