#pragma once
// A screen-space overlay canvas: the root of a UI tree. Canvases draw in sortingOrder (higher on
// top; equal orders in the order they were enabled) and the topmost takes the pointer first.
//
// Scaling follows the reference-resolution rule: the scale is 2^lerp(log2(w/refW),
// log2(h/refH), matchWidthOrHeight), so portrait 540x960 against 1080x1920 gives 0.5. A canvas
// under another canvas is laid out as a plain element of its parent (its sortingOrder is not
// used).

#include "platform/core/behaviour.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas : public Behaviour {
  public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0: match width, 1: match height

    // Pixels per reference unit at the current Screen size.
    float scaleFactor() const;
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);
    bool isRootCanvas() const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // The canvas's own frame: the whole screen in reference units, pivot at the RectTransform's.
    RectFrame RootFrame() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
