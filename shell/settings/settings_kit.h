#pragma once
// Small helpers shared by the settings, rating and offer popups: a descendant by name, a whole
// number typed by the player, and a button bound to a popup's operation.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/shell_services.h"
#include "shell/ui_kit.h"

namespace game::settings {

// The shell's services and interface kit, as these popups name them.
using services::OpenStorePage;
using services::PlayClick;
using services::Rewarded;
using services::RewardedReady;
using services::RewardsWithoutAds;
using services::Save;
namespace palette = game::palette;

// A descendant of `root` by object name, depth first, inactive ones included.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name);
// Reads a whole integer (surrounding spaces allowed); nothing for any other text.
bool ParseInt(std::string_view text, int& out);

// Binds a button to a popup operation through a weak reference.
template <typename P>
std::function<void()> Call(P& popup, void (P::*operation)()) {
    const engine::Ref<P> self(popup);
    return [self, operation] {
        if (P* p = self.Get()) (p->*operation)();
    };
}

}  // namespace game::settings
