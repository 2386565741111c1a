#pragma once
// The autopilot: plays Red Light Green Light like a careful player, through the same input
// layer as a person. It holds a finger down while the green sign shows, lets go a safe margin
// before the doll turns so the body has stopped by the time the doll watches, and never holds
// while the doll faces the track.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class World;
}

namespace game {

class RedLightGreenLight;

class RlglAutopilot : public engine::Behaviour {
  public:
    engine::Ref<RedLightGreenLight> match;
    // Let go this long before the doll turns (the doll watches 0.5 s after it turns).
    float safety = 0.3f;
    engine::Vec2 finger{270.0f, 260.0f};
    bool holding = false;
    int holdsStarted = 0;

    void Update() override;

  private:
    void Press(bool down);
};

// Adds the autopilot to the match of the scene now in `world` (logged and skipped when the
// scene has none).
void AddRedLightAutopilot(engine::World& world);

}  // namespace game
