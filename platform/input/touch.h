#pragma once
// One finger on the screen as the game reads it, and as a driver reports it.

#include <cstdint>

#include "platform/core/math.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       // pixels, origin bottom-left
    Vec2 deltaPosition{0, 0};  // since the previous frame (zero on Began)
    TouchPhase phase = TouchPhase::Began;
};

// A finger a driver sees down on the screen right now.
struct RawTouch {
    int fingerId = 0;
    Vec2 position{0, 0};
};

}  // namespace engine
