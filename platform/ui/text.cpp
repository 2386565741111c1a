#include "platform/ui/text.h"

namespace engine {

TextStyle Text::StyleFor(const UiNode& node) const {
    TextStyle style;
    style.size = fontSize * node.pixelScale;
    style.color = FinalColor(node);
    style.align = alignment;
    style.wrap = wrap;
    style.bold = bold;
    style.lineSpacing = lineSpacing;
    return style;
}

void Text::Paint(Draw2D& draw, const UiNode& node) const {
    if (text.empty()) return;
    const TextStyle style = StyleFor(node);
    if (style.color.a <= 0) return;
    draw.Text(text, node.toScreen.Bounds(node.local), style);
}

}  // namespace engine
