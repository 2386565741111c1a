/*
 * Scrolls a content rect by rewriting its anchoredPosition, from drag events while it is held and
 * from LateUpdate once it is let go. Measure puts view and content in screen pixels, OffsetPx
 * turns those extents into the correction that brings the content back to the view's ends, and
 * dividing by pixelsPerUnit gives anchored units again. LateUpdate estimates velocity during a
 * drag and spends it afterwards.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
constexpr float kSettleEpsilon = 0.001f;  // pixels; below this the content counts as inside
bool AxisOn(const ScrollRect& s, int axis) {
    return axis == 0 ? s.horizontal : s.vertical;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Keeps the view it counted on, so OnDisable lowers the same counter even if viewport was changed
// in between.
void ScrollRect::OnEnable() {
    clipped_ = View();
    if (RectTransform* v = clipped_.Get()) ++v->clipRequests_;
}

void ScrollRect::OnDisable() {
    if (RectTransform* v = clipped_.Get()) --v->clipRequests_;
    clipped_.Reset();
    dragging_ = false;
    velocity = {0, 0};
}

// The further the stretch, the stronger the damping, and the result stays below viewSize. With
// viewSize 550, a stretch of 100 gives 100 * 0.55 / 550 = 0.1, then (1 - 1 / 1.1) * 550 = 50
// pixels.
float ScrollRect::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

bool ScrollRect::Measure(Extents& e) const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return false;
    const Rect view = v->GetWorldRect();
    const RectFrame f = c->ComputeFrame();
    const Rect box = f.toScreen.Bounds(f.local);
    e.viewMin = {view.x, view.y};
    e.viewMax = {view.x + view.width, view.y + view.height};
    e.contentMin = {box.x, box.y};
    e.contentMax = {box.x + box.width, box.y + box.height};
    // anchoredPosition is in the parent's units, so the scale comes from the parent's axes.
    // Callers divide by it, hence the rejection of zero below.
    e.pixelsPerUnit = {glm::length(f.parentToScreen.axisX), glm::length(f.parentToScreen.axisY)};
    // Content smaller than the view sits at the view's end given by its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        // Widens the measured extents without moving the content. With 300 pixels in a view of
        // 400, pivot 1 puts the spare 100 on the low side, so content touching the view's high end
        // counts as in place.
        const float excess =
            (e.viewMax[axis] - e.viewMin[axis]) - (e.contentMax[axis] - e.contentMin[axis]);
        if (excess > 0) {
            e.contentMin[axis] -= excess * c->pivot[axis];
            e.contentMax[axis] += excess * (1 - c->pivot[axis]);
        }
        if (e.pixelsPerUnit[axis] <= 0) return false;
    }
    return true;
}

Vec2 ScrollRect::OffsetPx(const Extents& e, Vec2 deltaPx) const {
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(*this, axis)) continue;
        const float lowGap = e.viewMin[axis] - (e.contentMin[axis] + deltaPx[axis]);
        const float highGap = e.viewMax[axis] - (e.contentMax[axis] + deltaPx[axis]);
        // Measure makes the content at least as long as the view, so both ends can't be inside at
        // once. View 0 to 400 and content 0 to 1000 moved by 30 give highGap -630 and lowGap -30:
        // the offset is -30.
        if (highGap > kSettleEpsilon) {
            offset[axis] = highGap;  // the far end has come inside the view: move back
        } else if (lowGap < -kSettleEpsilon) {
            offset[axis] = lowGap;  // the near end has come inside the view
        }
    }
    return offset;
}

void ScrollRect::MoveContentTo(Vec2 anchored) {
    RectTransform* c = content.Get();
    if (!c) return;
    // Starting from the current place leaves an axis that is switched off untouched.
    Vec2 next = c->anchoredPosition;
    if (horizontal) next.x = anchored.x;
    if (vertical) next.y = anchored.y;
    if (next == c->anchoredPosition) return;
    c->anchoredPosition = next;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    const RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity = {0, 0};
    pointerStart_ = data.pressPosition;  // the content follows the finger from the press on
    contentStart_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    Extents e;
    if (!dragging_ || !c || !Measure(e)) return;
    const Vec2 pointerDeltaPx = data.position - pointerStart_;
    Vec2 position = contentStart_ + pointerDeltaPx / e.pixelsPerUnit;
    // The target counts from the drag's start, but the extents show the content where it is now,
    // so OffsetPx needs the step from the current position.
    const Vec2 offsetPx = OffsetPx(e, (position - c->anchoredPosition) * e.pixelsPerUnit);
    position += offsetPx / e.pixelsPerUnit;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offsetPx[axis] == 0) continue;
            const float viewSize = e.viewMax[axis] - e.viewMin[axis];
            // position is back at the end by now; this lets it out again by the damped part, so
            // 100 pixels too far in a view of 550 shows as 50.
            position[axis] -= RubberDelta(offsetPx[axis], viewSize) / e.pixelsPerUnit[axis];
        }
    }
    MoveContentTo(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    Extents e;
    if (!c || !Measure(e)) return;
    const float dt = world().engine().clock().unscaledDeltaTime();
    if (dt <= 0) return;
    const Vec2 offsetPx = OffsetPx(e, {0, 0});
    if (!dragging_ && (offsetPx != Vec2{0, 0} || velocity != Vec2{0, 0})) {
        Vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (!AxisOn(*this, axis)) {
                velocity[axis] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offsetPx[axis] != 0) {
                float speed = velocity[axis];
                const float target = position[axis] + offsetPx[axis] / e.pixelsPerUnit[axis];
                position[axis] = SmoothDamp(position[axis], target, speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // The power of dt makes the decay independent of frame rate: at 0.135, two half
                // seconds keep about 0.37 each, 0.135 together. The cut below 1 ends a coast that
                // would otherwise fade on.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            position +=
                OffsetPx(e, (position - c->anchoredPosition) * e.pixelsPerUnit) / e.pixelsPerUnit;
        }
        MoveContentTo(position);
    }
    if (dragging_ && inertia) {
        // Blends towards the latest speed to even out jerky input: a frame of 0.02 seconds closes
        // a fifth of the gap, one of 0.1 or more all of it.
        const Vec2 moved = (c->anchoredPosition - previousPosition_) / dt;
        velocity += (moved - velocity) * std::min(1.0f, dt * 10);
    }
    // Also kept up to date between drags, so the next drag's first estimate doesn't include
    // earlier movement.
    previousPosition_ = c->anchoredPosition;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Extents e;
    if (!Measure(e)) return 0;
    const float contentSize = e.contentMax[axis] - e.contentMin[axis];
    const float viewSize = e.viewMax[axis] - e.viewMin[axis];
    // Content that fits has no scroll range, and dividing by it would fail.
    if (contentSize <= viewSize + kSettleEpsilon) {
        return e.viewMin[axis] > e.contentMin[axis] ? 1.0f : 0.0f;
    }
    return (e.viewMin[axis] - e.contentMin[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content.Get();
    Extents e;
    if (!c || !Measure(e)) return;
    const float contentSize = e.contentMax[axis] - e.contentMin[axis];
    const float viewSize = e.viewMax[axis] - e.viewMin[axis];
    // With value 0.5, content 1000 and view 0 to 400, the content's low end goes to -300. The
    // position is written directly because MoveContentTo would ignore an axis that is switched
    // off.
    const float wantedMin = e.viewMin[axis] - value * (contentSize - viewSize);
    const float deltaPx = wantedMin - e.contentMin[axis];
    if (std::abs(deltaPx) < kSettleEpsilon) return;
    Vec2 position = c->anchoredPosition;
    position[axis] += deltaPx / e.pixelsPerUnit[axis];
    c->anchoredPosition = position;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

}  // namespace engine
