#pragma once
// Static reads of the current engine's input, in the style of common game engines. Every read
// is safe with no InputSystem installed (nothing is pressed, no touches).

#include "platform/input/input_system.h"

namespace engine::Input {

int touchCount();
Touch GetTouch(int index);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 mousePosition();
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
// True on the frame Escape or Backspace went down, or a back press arrived.
bool BackPressed();
bool anyKeyDown();

}  // namespace engine::Input
