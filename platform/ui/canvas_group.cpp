/*
 * Links a CanvasGroup to the RectTransform on its object and checks the groups from an object
 * upward for interaction.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void CanvasGroup::Awake() {
    if (RectTransform* rt = GetComponent<RectTransform>()) {
        rect_ = rt;
        rt->group_ = this;
    }
}

void CanvasGroup::OnDestroy() {
    // Clears the link only while it still points here, as another group may have taken it over.
    if (RectTransform* rt = rect_.Get(); rt && rt->group_.Get() == this) rt->group_.Reset();
}

bool GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (g && g->enabled() && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine
