#pragma once
// Lays text out into glyph quads: UTF-8 decoding, "\n" and word wrapping within a width, nine
// anchors inside a box, line spacing. Coordinates are pixels, y up. Works without GL.

#include <string_view>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/font.h"

namespace engine {

struct PlacedGlyph {
    Rect quad;  // screen pixels (or local units for world text)
    Rect uv;    // atlas uv, y up
};

class TextLayout {
  public:
    // Breaks `utf8` into lines at "\n" and, when `wrap` and maxWidth > 0, at spaces (or inside
    // a word longer than the width). Returns the size of the block.
    Vec2 Measure(const Font& font, std::string_view utf8, const TextStyle& style, float maxWidth);

    // Lays out inside `box` with the style's anchor; the glyphs are in glyphs(). Screen text
    // snaps lines to whole pixels; world text (units, not pixels) must not.
    void Place(const Font& font, std::string_view utf8, const TextStyle& style, const Rect& box,
               bool snapToPixels = true);

    const std::vector<PlacedGlyph>& glyphs() const { return placed_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Width of each line of the last Measure/Place, in order.
    float lineWidth(int line) const { return lines_[static_cast<std::size_t>(line)].width; }

  private:
    struct Item {
        const Glyph* glyph;
        char32_t codepoint;
        float x;  // pen x within its line, at the bake size
    };
    struct Line {
        std::size_t begin, end;  // items
        float width;             // at the requested size
    };
    void BreakLines(const Font& font, std::string_view utf8, float scale, bool wrap,
                    float maxWidth);

    std::vector<Item> items_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> placed_;
};

// Size of a text block with the shared font of the style, or an estimate of 0.55 * size per
// character and size * lineSpacing per line when no font loads.
Vec2 MeasureTextOrEstimate(std::string_view utf8, const TextStyle& style, float maxWidth);

}  // namespace engine
