/*
 * Implements the popups' two plain helpers: a recursive search for an object by name and a strict
 * integer parser. Neither keeps any state.
 */
#include "shell/settings/settings_kit.h"

#include <charconv>

#include "ads/max_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"

namespace game::settings {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

// The root itself is not tested. With duplicate names the first match wins, and a child's whole
// subtree is searched before its next sibling.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (engine::GameObject* found = FindDescendant(child->gameObject(), name)) return found;
    }
    return nullptr;
}

bool ParseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return false;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Rejects trailing characters as in "12a", and numbers too large for int; `out` is then left
    // untouched.
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

}  // namespace game::settings
