#include "common/touch_rotate_single.h"

#include "platform/input/input.h"

namespace game {

bool TouchRotateSingle::PointerHeld() {
    return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
}

engine::Vec2 TouchRotateSingle::PointerPosition() {
    return engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                           : engine::Input::mousePosition();
}

void TouchRotateSingle::Awake() {
    eulerRotation = {0, 0, 0};
}

void TouchRotateSingle::FixedUpdate() {
    if (!PointerHeld()) {
        dragging = false;
        return;
    }
    const engine::Vec2 finger = PointerPosition();
    if (!dragging) {
        // A new touch: the direction starts from nothing, so the player keeps its facing until
        // the finger moves away from where it went down.
        dragging = true;
        center = finger;
    }
    direction = finger - center;
    eulerRotation = {direction.x, 0.0f, direction.y};
}

}  // namespace game
