/*
 * Draws a string in the element's screen bounds, with the font size and outline width scaled by
 * pixelScale to match. Any outline goes down first, using the same style in another colour.
 */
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
    const Rect bounds = node.toScreen.Bounds(node.local);
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The outline is the text itself drawn eight times around its place, underneath.
        TextStyle edge = style;
        // Multiplied by the text's own alpha so the outline fades along with it: 0.8 at half fade
        // gives 0.4.
        edge.color = {outlineColor.r, outlineColor.g, outlineColor.b,
                      outlineColor.a * style.color.a};
        const float d = outlineWidth * node.pixelScale;
        // Diagonal steps use 0.7, about 1 / sqrt(2), which keeps all eight copies roughly the same
        // distance away.
        static constexpr float kRing[8][2] = {{1, 0},        {-1, 0},       {0, 1},
                                              {0, -1},       {0.7f, 0.7f},  {-0.7f, 0.7f},
                                              {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const auto& step : kRing) {
            Rect shifted = bounds;
            shifted.x += step[0] * d;
            shifted.y += step[1] * d;
            draw.Text(text, shifted, edge);
        }
    }
    draw.Text(text, bounds, style);
}

}  // namespace engine
