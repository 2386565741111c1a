#pragma once
// Base of everything the UI draws (Image, Text) and of invisible raycast targets. One per
// object; it needs a RectTransform on the same object.

#include "platform/core/behaviour.h"
#include "platform/render/draw2d.h"
#include "platform/ui/ui_node.h"

namespace engine {

class RectTransform;
class Selectable;

class Graphic : public Behaviour {
  public:
    Vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Draws itself at the node's place (alpha and tint applied by the caller's colour).
    virtual void Paint(Draw2D& draw, const UiNode& node) const = 0;
    // Whether a screen point hits this graphic (inside its rectangle by default).
    virtual bool Raycast(Vec2 screenPoint, const UiNode& node) const;

    // Its layout; before the object wakes (while a scene is built) found on the object.
    RectTransform* rectTransform() const;
    // The colour to draw with: own colour x the controlling Selectable's tint x group alpha.
    Vec4 FinalColor(const UiNode& node) const;
    void SetTintSource(Selectable* source);

    void Awake() override;
    void OnDestroy() override;

  private:
    Ref<RectTransform> rect_;
    Ref<Selectable> tintSource_;
};

}  // namespace engine
