#pragma once
// Base of the controls (Button, Toggle, Slider): an interactable flag, and a tint on its target
// graphic for the normal, pressed and disabled states (applied at draw time, not fading).

#include "platform/core/behaviour.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable = true;
    Vec4 normalColor{1, 1, 1, 1};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // The graphic tinted by this control (by default the one on the same object).
    Graphic* targetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    // Own flag, enabled and active, and every CanvasGroup above allowing interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // The tint for the current state; `groupsAllow` is what the CanvasGroups above say.
    Vec4 TintFor(bool groupsAllow) const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void Awake() override;
    void OnDisable() override;

  private:
    Ref<Graphic> target_;
    bool pressed_ = false;
};

}  // namespace engine
