#pragma once
// Drag-to-face steering, one per mini-game scene: while the finger is down, the look direction
// is the finger's offset from where it went down, as (dx, 0, dy) on the ground (x to the side,
// screen y as depth). The direction is one vector for the whole game, read by the player's
// control; it keeps its last value after the finger lifts, and is zero at a new touch until the
// finger moves. Each mini-game knows it by its own name (an alias of this class).

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace game {

class TouchRotateSingle : public engine::Behaviour {
  public:
    static inline engine::Vec3 eulerRotation{0, 0, 0};
    bool dragging = false;
    engine::Vec2 center{0, 0};     // screen point where the current drag began
    engine::Vec2 direction{0, 0};  // last drag offset, screen pixels

    // Whether a finger (or mouse button 0) is down, and where (the first touch, else the mouse).
    static bool PointerHeld();
    static engine::Vec2 PointerPosition();

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace game
