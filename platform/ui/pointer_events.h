#pragma once
// Pointer events the EventSystem delivers, and the interfaces a component implements to get
// them. An event goes to the nearest object, from the one under the pointer up through its
// parents, that has an enabled component implementing the interface.

#include "platform/core/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;                  // the finger id (the mouse is 0)
    Vec2 position{0, 0};                // screen pixels now
    Vec2 delta{0, 0};                   // screen pixels since the previous frame
    Vec2 pressPosition{0, 0};           // where the press began
    GameObject* pressTarget = nullptr;  // the object that took the pointer down, if any
    bool dragging = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Sent when the pointer goes up over the object that it went down on (not after a drag that
// another object took over).
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
