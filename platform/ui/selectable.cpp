/*
 * Keeps a control's pressed state and works out its tint on request: the target graphic holds this
 * control as its tint source, so state changes are not pushed to it.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace engine {

void Selectable::Awake() {
    if (!target_) SetTargetGraphic(GetComponent<Graphic>());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = target_.Get()) old->SetTintSource(nullptr);
    target_ = graphic;
    if (graphic) graphic->SetTintSource(this);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

Vec4 Selectable::TintFor(bool groupsAllow) const {
    if (!interactable || !groupsAllow || !enabled()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

// Clears without asking IsInteractable, so a control locked during a press doesn't stay pressed.
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Selectable::OnDisable() {
    pressed_ = false;
}

}  // namespace engine
