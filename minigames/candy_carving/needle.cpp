#include "minigames/candy_carving/needle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace game {

void CandyNeedle::Start() {
    // Out of sight until the first tap.
    for (engine::Transform* child : transform().children())
        child->gameObject().SetActive(false);
}

void CandyNeedle::PokeAt(engine::Vec3 point) {
    target_ = point;
    if (!shown_) {
        shown_ = true;
        at_ = point;
        for (engine::Transform* child : transform().children())
            child->gameObject().SetActive(true);
    }
    poke_ = 0.0f;
}

void CandyNeedle::Update() {
    if (!shown_) return;
    const float dt = engine::Time::deltaTime();
    const float follow = 1.0f - std::exp(-glide * dt);
    at_ = at_ + (target_ - at_) * follow;
    poke_ = std::min(1.0f, poke_ + dt / std::max(0.01f, pokeSeconds));
    // Down in the first half of the poke, back up in the second.
    const float depth = 1.0f - std::fabs(2.0f * poke_ - 1.0f);
    transform().SetPosition(at_ + engine::Vec3{0, hover * (1.0f - depth), 0});
}

}  // namespace game
