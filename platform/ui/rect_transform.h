#pragma once
// Layout of a UI element inside its parent's rectangle: anchors, pivot, anchored position and
// size delta, as in common game engines.
//
// Units are reference units of the canvas (1080x1920 by default); the canvas maps them to
// pixels. The element's own frame has its origin at the pivot; rect() is in that frame.
// anchoredPosition is the source of truth for position: the layout mirrors it into the
// GameObject's Transform localPosition (and the canvas root gets the screen offset and scale),
// so transform().position() reads in screen pixels. The Transform's localScale (x, y) and
// localRotation are applied about the pivot, so scale and rotation animations work on UI.

#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/render/draw2d.h"
#include "platform/ui/affine2.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;

enum class RectAxis : std::uint8_t { Horizontal, Vertical };

// Where an element sits, worked out from the canvas down.
struct RectFrame {
    Affine2 toScreen;  // own frame (origin at the pivot) to screen pixels
    Affine2 parentToScreen;
    Rect local;          // rect() in its own frame
    Rect parentLocal;    // the parent's rect() in the parent's frame
    Vec2 pivotInParent;  // pivot position in the parent's frame
};

class RectTransform : public Behaviour {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors 0..1 with no margins: fills the parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    // Sets sizeDelta so the element is `size` units along the axis with its current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in the element's own frame (origin at the pivot), in reference units.
    Rect rect() const { return ComputeFrame().local; }
    Vec2 size() const {
        const Rect r = rect();
        return {r.width, r.height};
    }
    // Screen-aligned bounds on screen, in pixels.
    Rect GetWorldRect() const;
    // Screen pixels of the four corners: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> GetWorldCorners() const;
    Vec2 GetScreenCenter() const;
    // A screen point in the element's own frame (none if the element is squashed flat).
    std::optional<Vec2> ScreenPointToLocal(Vec2 screenPoint) const;
    Vec2 LocalPointToScreen(Vec2 localPoint) const {
        return ComputeFrame().toScreen.Apply(localPoint);
    }
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // The root canvas above (or on) this element, if any.
    Canvas* canvas() const;
    RectTransform* parentRect() const;
    // Works out the frame from the canvas down (not cached; the UI system caches per frame).
    RectFrame ComputeFrame() const;
    // The child's frame inside a parent frame: the one step of layout.
    RectFrame ComputeFrameIn(const Affine2& parentToScreen, const Rect& parentLocal) const;

    // --- parts on the same object (kept by the parts themselves)
    Graphic* graphic() const { return graphic_.Get(); }
    CanvasGroup* canvasGroup() const { return group_.Get(); }
    bool clipsChildren() const { return clipRequests_ > 0; }

    void Awake() override;

  private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class Mask;
    friend class ScrollRect;
    Ref<Graphic> graphic_;
    Ref<CanvasGroup> group_;
    int clipRequests_ = 0;
};

}  // namespace engine
