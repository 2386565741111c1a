#pragma once
// A run of text laid out in the element's rectangle. Sizes are in reference units, so text
// scales with the canvas. Plain text only ("\n" breaks lines; no markup), with an optional outline.

#include <string>

#include "platform/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1;
    // An outline round every glyph, `outlineWidth` reference units wide (0: none), so text
    // reads over any background.
    float outlineWidth = 0;
    Vec4 outlineColor{0.05f, 0.05f, 0.08f, 1};

    void SetText(std::string value) { text = std::move(value); }
    // The style the text is drawn with at this node's scale.
    TextStyle StyleFor(const UiNode& node) const;

    void Paint(Draw2D& draw, const UiNode& node) const override;
};

}  // namespace engine
