#pragma once
// Turns this frame's touches (the mouse is finger 0) into pointer events on UI elements.
//
// A press goes to the topmost element under the finger that takes the pointer (highest canvas
// sortingOrder first, then the last sibling, deepest first), skipping inactive objects and
// subtrees whose CanvasGroup does not block raycasts. Each event then goes to the nearest
// object from there up that handles it. Moving past dragThreshold starts a drag on the nearest
// drag handler; if that is not the object that would take the click, the click is cancelled
// (a button inside a scroll view does not fire when the list is dragged). A click needs the
// finger to go up over the same click handler it went down on.

#include <array>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class GameObject;
class UiSystem;

class EventSystem : public Subsystem {
  public:
    EventSystem(Engine& engine, UiSystem& ui);

    float dragThreshold = 10;  // pixels

    // The event system of the current engine, if the UI is installed.
    static EventSystem* current();

    // Whether the finger (or the mouse, for 0 with no finger down) is over an element that takes
    // the pointer.
    bool IsPointerOverUI(int pointerId = 0) const;
    // Whether any finger down now is over such an element.
    bool IsAnyPointerOverUI() const;
    // The topmost element under a screen point that takes the pointer.
    GameObject* RaycastObject(Vec2 screenPoint) const;

    // Delivers this frame's pointer events (UiSystem calls it after laying out).
    void Process();

  private:
    struct PointerState {
        bool active = false;
        int pointerId = 0;
        Ref<GameObject> press;  // took OnPointerDown; gets OnPointerUp
        Ref<GameObject> click;  // would take the click
        Ref<GameObject> drag;   // takes the drag, once past the threshold
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 pressPosition{0, 0};
    };
    PointerState* StateFor(int pointerId, bool create);
    void Press(PointerState& p, const Touch& touch);
    void Move(PointerState& p, const Touch& touch);
    void Release(PointerState& p, const Touch& touch, bool allowClick);
    PointerEventData DataFor(const PointerState& p, const Touch& touch) const;

    Engine& engine_;
    UiSystem& ui_;
    std::array<PointerState, InputSystem::kMaxFingers> pointers_{};
};

}  // namespace engine
