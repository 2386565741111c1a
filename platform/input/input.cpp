/*
 * Forwards each free-function read to the InputSystem of the current engine and holds no state of
 * its own. The system is looked up again on every call, so the answers follow whichever engine is
 * current at that moment. Without one, the reads fall back to zero, false or a default Touch.
 */
#include "platform/input/input.h"

namespace engine::Input {

namespace {
const InputSystem* Current() {
    // HasCurrent is tested first, so Current() is asked for an engine only when there is one.
    return Engine::HasCurrent() ? Engine::Current().Get<InputSystem>() : nullptr;
}
}  // namespace

int touchCount() {
    const InputSystem* input = Current();
    return input ? input->touchCount() : 0;
}

Touch GetTouch(int index) {
    const InputSystem* input = Current();
    // InputSystem::GetTouch checks the index and logs a bad one; with no system, every index
    // quietly gives a default Touch.
    return input ? input->GetTouch(index) : Touch{};
}

bool GetMouseButton(int button) {
    const InputSystem* input = Current();
    return input && input->GetMouseButton(button);
}

bool GetMouseButtonDown(int button) {
    const InputSystem* input = Current();
    return input && input->GetMouseButtonDown(button);
}

bool GetMouseButtonUp(int button) {
    const InputSystem* input = Current();
    return input && input->GetMouseButtonUp(button);
}

Vec2 mousePosition() {
    const InputSystem* input = Current();
    return input ? input->mousePosition() : Vec2{0, 0};
}

bool GetKey(KeyCode key) {
    const InputSystem* input = Current();
    return input && input->GetKey(key);
}

bool GetKeyDown(KeyCode key) {
    const InputSystem* input = Current();
    return input && input->GetKeyDown(key);
}

bool GetKeyUp(KeyCode key) {
    const InputSystem* input = Current();
    return input && input->GetKeyUp(key);
}

bool BackPressed() {
    const InputSystem* input = Current();
    return input && input->BackPressed();
}

bool anyKeyDown() {
    const InputSystem* input = Current();
    return input && input->anyKeyDown();
}

}  // namespace engine::Input
