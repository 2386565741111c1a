/*
 * Ties a graphic to the RectTransform on its object, hit-tests its rectangle and mixes its final
 * colour. Awake links both sides, and OnDestroy clears the transform's side.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* rt = rect_.Get()) return rt;
    // Once awake, an empty rect_ stands: a second graphic turned away by Awake gets null here, not
    // the transform.
    return IsAwake() ? nullptr : GetComponent<RectTransform>();
}

void Graphic::Awake() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) {
        Log::Warning("UI graphic on '{}' has no RectTransform; it will not draw", name());
        return;
    }
    if (rt->graphic_ && rt->graphic_.Get() != this) {
        Log::Warning("'{}' has more than one UI graphic; only the first draws", name());
        return;
    }
    rect_ = rt;
    rt->graphic_ = this;
}

void Graphic::OnDestroy() {
    if (RectTransform* rt = rect_.Get(); rt && rt->graphic_.Get() == this) rt->graphic_.Reset();
}

void Graphic::SetTintSource(Selectable* source) {
    tintSource_ = source;
}

bool Graphic::Raycast(Vec2 screenPoint, const UiNode& node) const {
    Vec2 local;
    // Testing in the local frame handles rotated elements too; a flattened one cannot be hit.
    return node.toScreen.Invert(screenPoint, local) && node.local.Contains(local);
}

Vec4 Graphic::FinalColor(const UiNode& node) const {
    Vec4 c = color;
    if (const Selectable* s = tintSource_.Get()) c *= s->TintFor(node.interactable);
    // Group alpha scales only opacity, whereas the tint above multiplies the whole colour.
    c.a *= node.alpha;
    return c;
}

}  // namespace engine
