/*
 * Turns UTF-8 text into lines and then into positioned glyph quads. BreakLines fills items_ and
 * lines_ in the font's bake units, Measure reads the block size from them, and Place scales them
 * into quads in placed_. Each Measure or Place call overwrites the lines of the one before, but
 * only Place touches the glyphs. MeasureTextOrEstimate gives a size even when no font loads.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/utf8.h"

namespace engine {
namespace {

bool IsBreakSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}

// The first line takes ascent minus descent and each further line adds one line step. With ascent
// 8, descent -2, line height 12 and both factors 1, three lines give 10 + 24 = 34.
float BlockHeight(const Font& font, float scale, float lineSpacing, int lines) {
    const float line = font.lineHeight() * scale * lineSpacing;
    return (font.ascent() - font.descent()) * scale + float(std::max(0, lines - 1)) * line;
}

}  // namespace

void TextLayout::BreakLines(const Font& font, std::string_view utf8, float scale, bool wrap,
                            float maxWidth) {
    items_.clear();
    lines_.clear();
    const bool wrapping = wrap && maxWidth > 0.0f;
    const float limit = maxWidth / scale;  // in bake units
    std::size_t lineBegin = 0;
    std::ptrdiff_t lastSpace = -1;
    float pen = 0.0f;

    // Trailing spaces stay in the line's item range but are left out of its width, so they do not
    // shift centred or right-aligned text.
    const auto closeLine = [&](std::size_t end) {
        float width = 0.0f;
        for (std::size_t i = end; i > lineBegin; --i) {
            const Item& item = items_[i - 1];
            if (!IsBreakSpace(item.codepoint)) {
                width = item.x + item.glyph->advance;
                break;
            }
        }
        lines_.push_back({lineBegin, end, width * scale});
    };

    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, pos);
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            closeLine(items_.size());
            lineBegin = items_.size();
            lastSpace = -1;
            pen = 0.0f;
            continue;
        }
        const Glyph& glyph = font.Find(cp);
        if (items_.size() > lineBegin) pen += font.Kerning(*items_.back().glyph, glyph);
        // Spaces may run past the limit without breaking. A line must hold at least one item
        // before it can break, so a glyph wider than the limit still gets placed.
        if (wrapping && !IsBreakSpace(cp) && pen + glyph.advance > limit &&
            items_.size() > lineBegin) {
            if (lastSpace >= static_cast<std::ptrdiff_t>(lineBegin)) {
                // Break at the last space: the rest of the word moves down.
                const auto space = static_cast<std::size_t>(lastSpace);
                closeLine(space);
                // With advances of 10, no kerning and a limit of 50, the second b of "aaa bbb"
                // would end at 60. The line closes at the space with width 30, the first b moves
                // from 40 to 0 and pen drops from 50 to 10. If nothing follows the space, shift is
                // pen and the new line starts at 0.
                const float shift = space + 1 < items_.size() ? items_[space + 1].x : pen;
                for (std::size_t i = space + 1; i < items_.size(); ++i)
                    items_[i].x -= shift;
                pen -= shift;
                lineBegin = space + 1;
            } else {
                // A word wider than the line breaks inside.
                closeLine(items_.size());
                lineBegin = items_.size();
                pen = 0.0f;
            }
            lastSpace = -1;
        }
        if (IsBreakSpace(cp)) lastSpace = static_cast<std::ptrdiff_t>(items_.size());
        items_.push_back({&glyph, cp, pen});
        pen += glyph.advance;
    }
    // The last line is closed even when empty, so empty text counts as one line and "a\n" as two.
    closeLine(items_.size());
}

Vec2 TextLayout::Measure(const Font& font, std::string_view utf8, const TextStyle& style,
                         float maxWidth) {
    const float scale = style.size / font.bakeSize();
    BreakLines(font, utf8, scale, style.wrap, maxWidth);
    float width = 0.0f;
    for (const Line& line : lines_)
        width = std::max(width, line.width);
    return {width, BlockHeight(font, scale, style.lineSpacing, lineCount())};
}

void TextLayout::Place(const Font& font, std::string_view utf8, const TextStyle& style,
                       const Rect& box, bool snapToPixels) {
    placed_.clear();
    const float scale = style.size / font.bakeSize();
    BreakLines(font, utf8, scale, style.wrap, box.width);
    const float height = BlockHeight(font, scale, style.lineSpacing, lineCount());
    // Depends on TextAlign being ordered row by row, upper left first.
    const auto align = static_cast<int>(style.align);
    const int row = align / 3;     // 0 upper, 1 middle, 2 lower
    const int column = align % 3;  // 0 left, 1 center, 2 right
    float top = box.y + box.height;
    // A block 34 high in a box 100 high gets its top at 67 and its bottom at 33, with y up.
    if (row == 1) top = box.y + (box.height + height) * 0.5f;
    if (row == 2) top = box.y + height;
    const float lineStep = font.lineHeight() * scale * style.lineSpacing;
    float baseline = top - font.ascent() * scale;
    for (const Line& line : lines_) {
        float left = box.x;
        if (column == 1) left = box.x + (box.width - line.width) * 0.5f;
        if (column == 2) left = box.x + box.width - line.width;
        // Whole pixels keep small text crisp.
        const float base = snapToPixels ? std::round(baseline) : baseline;
        if (snapToPixels) left = std::round(left);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items_[i];
            const Glyph& g = *item.glyph;
            // Glyphs without area, such as spaces, give no quad, so glyphs() can be shorter than
            // the text.
            if (g.x1 <= g.x0 || g.y1 <= g.y0) continue;
            PlacedGlyph& out = placed_.emplace_back();
            out.quad = {left + (item.x + g.x0) * scale, base + g.y0 * scale, (g.x1 - g.x0) * scale,
                        (g.y1 - g.y0) * scale};
            out.uv = {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0};
        }
        baseline -= lineStep;
    }
}

Vec2 MeasureTextOrEstimate(std::string_view utf8, const TextStyle& style, float maxWidth) {
    if (const Font* font = Font::Get(style.bold)) {
        static TextLayout layout;  // reused so measuring does not allocate in steady frames
        return layout.Measure(*font, utf8, style, maxWidth);
    }
    const float charWidth = style.size * 0.55f;
    const bool wrapping = style.wrap && maxWidth > 0.0f;
    const int perLine = wrapping ? std::max(1, static_cast<int>(maxWidth / charWidth)) : 0;
    int lines = 0, widest = 0, count = 0;
    const auto endLine = [&] {
        if (wrapping) {
            // Rounds up, and an empty line still counts as one. At size 20 a character is 11 wide,
            // so a width of 100 holds 9 and 20 characters take 3 lines.
            lines += std::max(1, (count + perLine - 1) / perLine);
            widest = std::max(widest, std::min(count, perLine));
        } else {
            ++lines;
            widest = std::max(widest, count);
        }
        count = 0;
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (NextCodepoint(utf8, pos) == U'\n') {
            endLine();
        } else {
            ++count;
        }
    }
    endLine();
    return {float(widest) * charWidth, float(lines) * style.size * style.lineSpacing};
}

}  // namespace engine
