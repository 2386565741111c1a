#pragma once
// A scrolling view: dragging moves the content inside the viewport, which clips it. After a
// release the content coasts (inertia) and springs back past the ends (elastic). Runs on
// unscaled time, so it scrolls while the game is paused.

#include "platform/core/behaviour.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this element
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of coasting
    Vec2 velocity{0, 0};              // content units per second
    UiEvent<Vec2> onValueChanged;     // the normalised position, when the content moves

    // 0 at the bottom (left) end, 1 at the top (right) end.
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    void StopMovement() { velocity = {0, 0}; }
    bool isDragging() const { return dragging_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    // How far an over-stretch of `overStretch` pixels shows, on a view `viewSize` pixels long.
    static float RubberDelta(float overStretch, float viewSize);

  private:
    struct Extents {
        Vec2 viewMin, viewMax, contentMin, contentMax;
        Vec2 pixelsPerUnit;  // screen pixels per content anchored unit
    };
    bool Measure(Extents& e) const;
    // Pixels that would put the content back inside the view after moving it by `deltaPx`.
    Vec2 OffsetPx(const Extents& e, Vec2 deltaPx) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    RectTransform* View() const;
    void MoveContentTo(Vec2 anchored);

    Ref<RectTransform> clipped_;
    bool dragging_ = false;
    Vec2 pointerStart_{0, 0};
    Vec2 contentStart_{0, 0};
    Vec2 previousPosition_{0, 0};
};

}  // namespace engine
