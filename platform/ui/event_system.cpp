/*
 * Matches this frame's touches to PointerState slots and drives each slot through Press, Move and
 * Release. Press picks the targets with one raycast and stores them; later events go to those
 * stored objects wherever the finger is, and only the click check in Release looks again. Handlers
 * can destroy objects, so targets are held as Refs and read again after handlers have run.
 */
#include "platform/ui/event_system.h"

#include "platform/core/game_object.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

EventSystem::EventSystem(Engine& engine, UiSystem& ui) : engine_(engine), ui_(ui) {}

EventSystem* EventSystem::current() {
    return Engine::HasCurrent() ? Engine::Current().Get<EventSystem>() : nullptr;
}

GameObject* EventSystem::RaycastObject(Vec2 screenPoint) const {
    const UiLayout& layout = ui_.EnsureLayout();
    const int hit = layout.Raycast(screenPoint);
    // Raycast returns an index into the layout's nodes, negative when nothing was hit.
    return hit >= 0 ? &layout.nodes()[hit].rect->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    const InputSystem* input = engine_.Get<InputSystem>();
    if (!input) return false;
    for (const Touch& t : input->touches()) {
        if (t.fingerId == pointerId) return RaycastObject(t.position) != nullptr;
    }
    return pointerId == 0 && RaycastObject(input->mousePosition()) != nullptr;
}

bool EventSystem::IsAnyPointerOverUI() const {
    const InputSystem* input = engine_.Get<InputSystem>();
    if (!input) return false;
    for (const Touch& t : input->touches()) {
        if (RaycastObject(t.position) != nullptr) return true;
    }
    return false;
}

// Looks for the finger's active slot first, so one finger never holds two. Returns null when every
// slot is taken, and Process then ignores that finger.
EventSystem::PointerState* EventSystem::StateFor(int pointerId, bool create) {
    for (PointerState& p : pointers_) {
        if (p.active && p.pointerId == pointerId) return &p;
    }
    if (!create) return nullptr;
    for (PointerState& p : pointers_) {
        if (!p.active) {
            p = PointerState{};
            p.active = true;
            p.pointerId = pointerId;
            return &p;
        }
    }
    return nullptr;
}

PointerEventData EventSystem::DataFor(const PointerState& p, const Touch& touch) const {
    PointerEventData d;
    d.pointerId = touch.fingerId;
    d.position = touch.position;
    d.delta = touch.deltaPosition;
    d.pressPosition = p.pressPosition;
    // Falls back to the click target when nothing took the press, or after a drag has taken the
    // press away.
    d.pressTarget = p.press ? p.press.Get() : p.click.Get();
    d.dragging = p.dragging;
    return d;
}

void EventSystem::Press(PointerState& p, const Touch& touch) {
    GameObject* hit = RaycastObject(touch.position);
    p.pressPosition = touch.position;
    // Each lookup climbs separately, so the three targets can differ: a button inside a list may
    // take the click while the list takes the drag.
    p.press = FindHandler<IPointerDownHandler>(hit);
    p.click = FindHandler<IPointerClickHandler>(hit);
    p.drag = FindHandler<IDragHandler>(hit);
    p.dragging = false;
    p.eligibleForClick = true;
    const PointerEventData data = DataFor(p, touch);
    SendToHandlers<IPointerDownHandler>(p.press.Get(),
                                        [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(PointerState& p, const Touch& touch) {
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    if (!p.dragging) {
        // Measured from the press point, not per frame: at 4 pixels a frame and a threshold of 10,
        // the drag starts on the third frame, at 12.
        if (glm::length(touch.position - p.pressPosition) < dragThreshold) return;
        p.dragging = true;
        if (drag != p.click.Get()) p.eligibleForClick = false;
        // The drag takes the pointer over from a different pressed object.
        if (GameObject* press = p.press.Get(); press && press != drag) {
            const PointerEventData up = DataFor(p, touch);
            SendToHandlers<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
            // Without this, Release would send the same object a second OnPointerUp.
            p.press.Reset();
        }
        // Built after the reset above, so pressTarget no longer names the object that lost the
        // pointer through its press.
        const PointerEventData data = DataFor(p, touch);
        SendToHandlers<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    } else if (touch.deltaPosition == Vec2{0, 0}) {
        return;
    }
    const PointerEventData data = DataFor(p, touch);
    // Reads the Ref again because OnBeginDrag may have destroyed the object; SendToHandlers
    // ignores null.
    SendToHandlers<IDragHandler>(p.drag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerState& p, const Touch& touch, bool allowClick) {
    // Taken before any handler runs, so up, click and end-drag all receive the same data.
    const PointerEventData data = DataFor(p, touch);
    SendToHandlers<IPointerUpHandler>(p.press.Get(),
                                      [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Tests p.click after the up handlers, which may have destroyed it.
    if (allowClick && p.eligibleForClick && p.click) {
        GameObject* under = FindHandler<IPointerClickHandler>(RaycastObject(touch.position));
        if (under == p.click.Get()) {
            SendToHandlers<IPointerClickHandler>(
                under, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    if (p.dragging) {
        SendToHandlers<IEndDragHandler>(p.drag.Get(),
                                        [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Frees the slot for another finger and drops its targets.
    p = PointerState{};
}

void EventSystem::Process() {
    const InputSystem* input = engine_.Get<InputSystem>();
    if (!input) return;
    // A finger that vanished without an end (input reset) lets go without a click.
    for (PointerState& p : pointers_) {
        if (!p.active) continue;
        bool seen = false;
        for (const Touch& t : input->touches())
            seen = seen || t.fingerId == p.pointerId;
        if (!seen)
            Release(p, Touch{p.pointerId, p.pressPosition, {0, 0}, TouchPhase::Canceled}, false);
    }
    for (const Touch& touch : input->touches()) {
        if (touch.phase == TouchPhase::Began) {
            if (PointerState* stale = StateFor(touch.fingerId, false)) {
                // Ends the old press before a new one starts under the same id, so its handlers
                // still get their OnPointerUp.
                Release(*stale, touch, false);
            }
            if (PointerState* p = StateFor(touch.fingerId, true)) Press(*p, touch);
            continue;
        }
        PointerState* p = StateFor(touch.fingerId, false);
        if (!p) continue;
        // Runs before Release even on the last frame, so a final jump past the threshold can still
        // start a drag and cancel the click.
        Move(*p, touch);
        if (touch.phase == TouchPhase::Ended) Release(*p, touch, true);
        if (touch.phase == TouchPhase::Canceled) Release(*p, touch, false);
    }
}

}  // namespace engine
