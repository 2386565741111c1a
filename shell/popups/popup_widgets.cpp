/*
 * Animates an object's children as sparkles, deriving each one's size and turn from a single
 * clock.
 */
#include "shell/popups/popup_widgets.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace game::popups {

void SparkleBurst::Update() {
    clock_ += engine::Time::unscaledDeltaTime() * speed;
    const auto& children = transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float phase = clock_ + static_cast<float>(i) * 1.3f;
        // Swings between 0.6 (sine -1) and 1.1 (sine 1); the 1.3 offset per child keeps neighbours
        // out of step.
        const float s = 0.6f + 0.5f * (0.5f + 0.5f * std::sin(phase));
        children[i]->SetLocalScale({s, s, 1});
        children[i]->SetLocalEulerAngles({0, 0, std::fmod(phase * 40.0f, 360.0f)});
    }
}

}  // namespace game::popups
