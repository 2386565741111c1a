#pragma once
// Registers the templates of the settings, rating and offer popups: "Popup_Settings",
// "Popup_Rate" and "Popup_Offer". Call before the start-up scene loads, so the game manager
// finds them by name when it wakes.

#include "platform/core/engine.h"

namespace game {

void RegisterSettingsPopups(engine::Engine& engine);

// The builders themselves, for tools and tests that place a popup on their own.
engine::GameObject& BuildPopupSettings(engine::World& world);
engine::GameObject& BuildPopupRate(engine::World& world);
engine::GameObject& BuildPopupOffer(engine::World& world);

}  // namespace game
