/*
 * Turns pointer positions into a value and the value into anchors. Pointer input goes through
 * SetFromPointer and SetNormalizedValue to Set, which limits the value, places fill and handle,
 * and then notifies.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
bool IsVertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool IsReversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    // The bounds are sorted because std::clamp needs them in order; a range from 100 down to 0
    // works too, with 25 normalising to 0.75.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamped(v);
    // An unchanged value stops here, so a listener that sets the same value again causes no loop.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(min_ + (max_ - min_) * Clamp01(n));
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Set(value_, true);
    // Set returns early when the value still fits, yet its place has changed: 50 moves from 0.5 to
    // 0.25 when the range grows from 0..100 to 0..200.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = IsVertical(direction_) ? 1 : 0;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        if (IsReversed(direction_)) {
            // The fill grows from the far end: at n = 0.3 it spans 0.7 to 1.
            lo[axis] = 1 - n;
        } else {
            hi[axis] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo = handle->anchorMin, hi = handle->anchorMax;
        // Equal anchors pin the handle to one point along the track, while 0 and 1 stretch it
        // across.
        lo[axis] = hi[axis] = IsReversed(direction_) ? 1 - n : n;
        lo[1 - axis] = 0;
        hi[1 - axis] = 1;
        handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::Track() const {
    if (RectTransform* h = handleRect.Get()) {
        if (RectTransform* p = h->parentRect()) return p;
    }
    if (RectTransform* f = fillRect.Get()) {
        if (RectTransform* p = f->parentRect()) return p;
    }
    return GetComponent<RectTransform>();
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    const RectTransform* track = Track();
    if (!track) return;
    const std::optional<Vec2> local = track->ScreenPointToLocal(screenPoint);
    if (!local) return;
    const Rect r = track->rect();
    const int axis = IsVertical(direction_) ? 1 : 0;
    const float start = axis == 0 ? r.x : r.y;
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0) return;
    // On a track starting at -100 and 200 long, local 50 gives 0.75, or 0.25 when reversed.
    float n = Clamp01(((*local)[axis] - start) / length);
    if (IsReversed(direction_)) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnBeginDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace engine
