#pragma once
// The popups' own effect: the sparkles of the season's end. Their layouts are built with the
// shell's interface kit (shell/ui_kit.h).

#include "platform/core/behaviour.h"

namespace game::popups {

// Sparkles that pulse and turn on real time while their object is active (the season's
// fireworks). The children of its object are the sparkles.
class SparkleBurst : public engine::Behaviour {
  public:
    float speed = 3.0f;
    void Update() override;

  private:
    float clock_ = 0.0f;
};

}  // namespace game::popups
