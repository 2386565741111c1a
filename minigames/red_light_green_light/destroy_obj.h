#pragma once
// An effect that removes itself: each time its object is enabled it hides the object (with
// isDisable) or destroys it after lifeTime seconds of game time.

#include "platform/core/behaviour.h"

namespace game {

class DestroyObj : public engine::Behaviour {
  public:
    float lifeTime = 1.0f;
    bool isDisable = false;

    void OnEnable() override;
};

}  // namespace game
