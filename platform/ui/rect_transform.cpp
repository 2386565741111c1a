/*
 * Works out where a UI element sits by walking up to the root canvas, or to the last ancestor with
 * a RectTransform, and then applying one layout step per level on the way back down. The size,
 * corner and hit queries each start a fresh walk through ComputeFrame, so changed fields take
 * effect at once, at a cost that grows with depth.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace engine {

void RectTransform::Awake() {
    // Parts added before this one registered nowhere; pick them up now.
    if (Graphic* g = GetComponent<Graphic>()) graphic_ = g;
    if (CanvasGroup* c = GetComponent<CanvasGroup>()) group_ = c;
}

// Looks at the direct parent only: a parent object without a RectTransform ends the chain, even if
// a canvas lies further up.
RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        // Keeps overwriting the result on the way up, so the outermost canvas wins over nested
        // ones.
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    }
    return found;
}

RectFrame RectTransform::ComputeFrame() const {
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame();
    if (const RectTransform* parent = parentRect()) {
        const RectFrame p = parent->ComputeFrame();
        return ComputeFrameIn(p.toScreen, p.local);
    }
    // Not under a canvas: laid out against the whole screen at one pixel per unit.
    return ComputeFrameIn({}, {0, 0, float(Screen::width()), float(Screen::height())});
}

RectFrame RectTransform::ComputeFrameIn(const Affine2& parentToScreen,
                                        const Rect& parentLocal) const {
    const Vec2 parentMin{parentLocal.x, parentLocal.y};
    const Vec2 parentSize{parentLocal.width, parentLocal.height};
    const Vec2 lo = parentMin + anchorMin * parentSize;
    const Vec2 hi = parentMin + anchorMax * parentSize;
    const Vec2 size = hi - lo + sizeDelta;
    // With a parent 1000 wide starting at -500, both anchors and the pivot at 0.5, sizeDelta 100
    // and anchoredPosition 20, lo and hi are 0, the pivot lands at 20 and local spans -50 to 50.
    const Vec2 pivotPos = lo + (hi - lo) * pivot + anchoredPosition;

    const Transform& t = transform();
    const Vec3 scale = t.localScale();
    const Quat rotation = t.localRotation();
    // The axes are rotated in 3D and then lose their z, so a turn about x or y shows as
    // foreshortening.
    const Vec3 ax = rotation * Vec3(scale.x, 0, 0);
    const Vec3 ay = rotation * Vec3(0, scale.y, 0);
    const Affine2 own{{ax.x, ax.y}, {ay.x, ay.y}, pivotPos};

    RectFrame f;
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    f.toScreen = parentToScreen.Then(own);
    f.parentToScreen = parentToScreen;
    f.parentLocal = parentLocal;
    f.pivotInParent = pivotPos;
    return f;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    Rect parent{0, 0, float(Screen::width()), float(Screen::height())};
    // A root canvas takes its frame from RootFrame, where sizeDelta plays no part.
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return;
    if (const RectTransform* p = parentRect()) parent = p->rect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    // Inverts the size formula of ComputeFrameIn: for size 900 in a parent 1000 wide with anchors
    // 0 and 1, sizeDelta becomes -100.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

Rect RectTransform::GetWorldRect() const {
    const RectFrame f = ComputeFrame();
    return f.toScreen.Bounds(f.local);
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const RectFrame f = ComputeFrame();
    return f.toScreen.Corners(f.local);
}

Vec2 RectTransform::GetScreenCenter() const {
    const RectFrame f = ComputeFrame();
    return f.toScreen.Apply({f.local.x + f.local.width * 0.5f, f.local.y + f.local.height * 0.5f});
}

std::optional<Vec2> RectTransform::ScreenPointToLocal(Vec2 screenPoint) const {
    Vec2 local;
    if (!ComputeFrame().toScreen.Invert(screenPoint, local)) return std::nullopt;
    return local;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    const RectFrame f = ComputeFrame();
    Vec2 local;
    return f.toScreen.Invert(screenPoint, local) && f.local.Contains(local);
}

}  // namespace engine
