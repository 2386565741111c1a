/*
 * Follows text from UTF-8 bytes to codepoints, from codepoints to glyphs of the loaded font, and
 * from there to measured lines and placed quads. A TextLayout keeps the result of its latest
 * Measure or Place, so line counts, widths and glyphs have to be read before the next call. Font
 * paths and loaded fonts are shared by the whole process: the tests that point them at missing
 * files set them again before they end, or later tests would find no font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/text_layout.h"
#include "platform/render/utf8.h"

namespace engine::test {
namespace {

// NextCodepoint moves `pos` itself, and the loop has no step of its own. It ends only because
// malformed input also moves forward by at least one byte.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < s.size();)
        out.push_back(NextCodepoint(s, pos));
    return out;
}

// Returns a reference, so gtest's ASSERT macros, which need a void function, cannot be used. The
// failure is recorded first so that the reason is printed, then the whole test process stops.
const Font& RequireFont() {
    const Font* font = Font::Get();
    if (!font) {
        ADD_FAILURE() << "the default font did not load from " << FontSettings::path();
        std::abort();
    }
    return *font;
}

TEST(Utf8Test, DecodesCodepointsAndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> expected;
    };
    // Multi-byte letters are written as hex escapes. E1 BB 97 carries the bits 1, 3B and 17, which
    // join to 0x1000 + 0xEC0 + 0x17 = 0x1ED7. A malformed sequence gives one replacement per byte,
    // not one per sequence: C0 AF would spell '/' in too many bytes and gives two, ED A0 80 would
    // be the surrogate D800 and gives three. In new cases keep a letter from a to f away from the
    // end of an escape, as C++ would read it as part of the number.
    const std::vector<Case> cases = {
        {"ascii", "Ab 1", {U'A', U'b', U' ', U'1'}},
        {"vietnamese word", "L\xE1\xBB\x97i", {U'L', 0x1ED7, U'i'}},  // Lỗi
        {"d with stroke", "\xC4\x90", {0x0110}},                      // Đ
        {"u horn tilde", "\xE1\xBB\xAF", {0x1EEF}},                   // ữ
        {"combining mark", "a\xCC\x81", {U'a', 0x0301}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation", "\x80x", {kReplacementCharacter, U'x'}},
        {"truncated", "\xE1\xBB", {kReplacementCharacter, kReplacementCharacter}},
        {"overlong slash", "\xC0\xAF", {kReplacementCharacter, kReplacementCharacter}},
        {"surrogate",
         "\xED\xA0\x80",
         {kReplacementCharacter, kReplacementCharacter, kReplacementCharacter}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.text), c.expected) << c.name;
        // The count has to agree with the decoder on malformed bytes too, where a count of lead
        // bytes would differ.
        EXPECT_EQ(CodepointCount(c.text), c.expected.size()) << c.name;
    }
}

TEST(FontTest, HasGlyphsForVietnameseAndLatinLetters) {
    const Font& font = RequireFont();
    for (char32_t cp : {U'L', char32_t(0x1ED7), char32_t(0x0110), char32_t(0x1EEF),
                        char32_t(0x00E9), char32_t(0x01B0), char32_t(0x0303)}) {
        EXPECT_TRUE(font.Has(cp)) << std::hex << static_cast<unsigned>(cp);
    }
    // A letter outside the baked ranges falls back to the '?' glyph.
    EXPECT_FALSE(font.Has(0x4E2D));
    // Find returns a reference to a stored glyph, so equal addresses mean the very same glyph and
    // not just one that looks alike.
    EXPECT_EQ(&font.Find(0x4E2D), &font.Find(U'?'));
    // Distinct letters have distinct atlas cells with some ink.
    const Glyph& o = font.Find(0x1ED7);
    EXPECT_NE(&o, &font.Find(U'o'));
    EXPECT_GT(o.x1 - o.x0, 1.0f);
    // Glyph boxes have y growing upwards, so a larger y1 reaches higher.
    EXPECT_GT(o.y1, font.Find(U'o').y1) << "the tone marks stand above a plain o";
}

TEST(TextLayoutTest, VietnameseTextMeasuresLikeItsLetters) {
    const Font& font = RequireFont();
    TextLayout layout;
    TextStyle style;
    style.size = 40.0f;
    const Vec2 word = layout.Measure(font, "L\xE1\xBB\x97i", style, 0.0f);
    // Advances are stored at the size the font was baked at, so they are scaled by size /
    // bakeSize. The word is five bytes but three letters; measuring bytes would come out wider.
    const float sum =
        (font.Find(U'L').advance + font.Find(0x1ED7).advance + font.Find(U'i').advance) *
        style.size / font.bakeSize();
    EXPECT_NEAR(word.x, sum, 3.0f);  // kerning may shift it a little
    EXPECT_GT(word.y, style.size * 0.9f);
    style.size = 80.0f;
    // Kerning scales with the size as well, so doubling the size doubles the whole width and the
    // tolerance can be tighter than above.
    EXPECT_NEAR(layout.Measure(font, "L\xE1\xBB\x97i", style, 0.0f).x, word.x * 2.0f, 1.0f);
}

TEST(TextLayoutTest, BreaksLinesAtNewlinesAndWithinTheWidth) {
    const Font& font = RequireFont();
    TextLayout layout;
    TextStyle style;
    style.size = 30.0f;
    const float oneTwo = layout.Measure(font, "one two", style, 0).x;
    const float full = layout.Measure(font, "one two three", style, 0).x;
    ASSERT_LT(oneTwo, full);
    // Halfway between the two widths: "one two" fits and the full text does not, whatever the
    // font's metrics. The ASSERT above makes sure there is a gap to split.
    const float width = (oneTwo + full) * 0.5f;

    struct Case {
        const char* text;
        bool wrap;
        float maxWidth;
        // 0 means the exact count depends on the font, and more than three lines are asked for
        // instead.
        int lines;
    };
    const std::vector<Case> cases = {
        {"one two three", true, width, 2},               // "one two" / "three"
        {"one two three", false, width, 1},              // no wrapping asked
        {"one two three", true, 0.0f, 1},                // no width: no wrapping
        {"one\ntwo\n\nthree", false, 0.0f, 4},           // explicit breaks, empty line kept
        {"abcdefghijklmnopqrstuvwxyz", true, 60.0f, 0},  // a long word breaks inside
    };
    for (const Case& c : cases) {
        style.wrap = c.wrap;
        const Vec2 size = layout.Measure(font, c.text, style, c.maxWidth);
        if (c.lines > 0) {
            EXPECT_EQ(layout.lineCount(), c.lines) << c.text;
        } else {
            EXPECT_GT(layout.lineCount(), 3) << c.text;
        }
        // The limit holds only when wrapping is on and a width is given; the other cases may run
        // past it.
        if (c.wrap && c.maxWidth > 0) {
            for (int i = 0; i < layout.lineCount(); ++i) {
                EXPECT_LE(layout.lineWidth(i), c.maxWidth + 0.5f) << c.text << " line " << i;
            }
        }
        // Every line after the first adds at least the font size: four lines at size 30 must be
        // taller than 90.
        EXPECT_GT(size.y, float(layout.lineCount() - 1) * style.size) << c.text;
    }
    style.wrap = true;
    // Measured again because the loop left the layout holding its last case.
    layout.Measure(font, "one two three", style, width);
    EXPECT_NEAR(layout.lineWidth(0), oneTwo, 0.5f) << "the space at the break is not counted";
}

TEST(TextLayoutTest, PlacesGlyphsAtTheNineAnchors) {
    const Font& font = RequireFont();
    TextLayout layout;
    TextStyle style;
    style.size = 20.0f;
    const Rect box{100, 200, 300, 150};
    struct Case {
        TextAlign align;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    const std::vector<Case> cases = {
        {TextAlign::UpperLeft, 0, 0},    {TextAlign::UpperCenter, 1, 0},
        {TextAlign::UpperRight, 2, 0},   {TextAlign::MiddleLeft, 0, 1},
        {TextAlign::MiddleCenter, 1, 1}, {TextAlign::MiddleRight, 2, 1},
        {TextAlign::LowerLeft, 0, 2},    {TextAlign::LowerCenter, 1, 2},
        {TextAlign::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        style.align = c.align;
        layout.Place(font, "Hi there", style, box);
        ASSERT_FALSE(layout.glyphs().empty());
        // Starts the bounds inside out, so the first glyph sets all four of them.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const PlacedGlyph& g : layout.glyphs()) {
            x0 = std::min(x0, g.quad.x);
            x1 = std::max(x1, g.quad.x + g.quad.width);
            y0 = std::min(y0, g.quad.y);
            y1 = std::max(y1, g.quad.y + g.quad.height);
        }
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        // With y growing upwards, the upper row is at the large end of the box: the expected
        // centres are x = 140, 250, 360 and y = 338, 275, 212. They lie 110 and 63 apart, so
        // tolerances of 40 and 10 cannot take one anchor for its neighbour.
        const float expectX[3] = {box.x + 40.0f, box.x + box.width * 0.5f,
                                  box.x + box.width - 40.0f};
        const float expectY[3] = {box.y + box.height - 12.0f, box.y + box.height * 0.5f,
                                  box.y + 12.0f};
        const int align = static_cast<int>(c.align);
        EXPECT_NEAR(cx, expectX[c.column], 40.0f) << align;
        EXPECT_NEAR(cy, expectY[c.row], 10.0f) << align;
        // The 2 units allow for glyph quads that reach slightly past the pen position.
        EXPECT_GE(x0, box.x - 2.0f) << align;
        EXPECT_LE(x1, box.x + box.width + 2.0f) << align;
    }
}

TEST(FontTest, MissingFontLogsAndMeasuringFallsBackToTheEstimate) {
    // Opened before the first Get, because the message is logged while the font loads.
    Log::Capture capture;
    FontSettings::SetPath("/nonexistent/font.ttf");
    FontSettings::SetBoldPath("/nonexistent/bold.ttf");
    // Earlier tests may have loaded a font already, so a new path must also make Get let go of the
    // one it holds.
    EXPECT_EQ(Font::Get(), nullptr);
    EXPECT_EQ(Font::Get(true), nullptr);
    EXPECT_TRUE(capture.Contains("/nonexistent/font.ttf"));
    TextStyle style;
    style.size = 20.0f;
    const Vec2 size = MeasureTextOrEstimate("abcd\nab", style, 0.0f);
    // The estimate takes the longest line, four letters at 0.55 of the size each, so 44, and one
    // font size per line, so 40.
    EXPECT_FLOAT_EQ(size.x, 4 * 20.0f * 0.55f);
    EXPECT_FLOAT_EQ(size.y, 2 * 20.0f);
    FontSettings::SetPath("");
    FontSettings::SetBoldPath("");
    // A failed load must not stick: once the path is set again, Get has to try afresh.
    EXPECT_NE(Font::Get(), nullptr);
}

TEST(FontTest, PrefetchedFontsAreTheFontsGetWouldLoad) {
    struct Case {
        const char* what;
        bool bold;
    };
    for (const Case& c : {Case{"regular", false}, Case{"bold", true}}) {
        SCOPED_TRACE(c.what);
        // Empties the cache so that Get cannot hand back a font loaded by an earlier test or pass.
        // `direct` is a separate copy loaded without Prefetch, there to compare against.
        Font::ResetCache();
        const std::unique_ptr<Font> direct =
            Font::Load(c.bold ? FontSettings::boldPath() : FontSettings::path());
        ASSERT_NE(direct, nullptr);
        Font::Prefetch();
        Font::Prefetch();  // a second call while baking starts nothing new
        const Font* fetched = Font::Get(c.bold);
        ASSERT_NE(fetched, nullptr);
        EXPECT_EQ(Font::Get(c.bold), fetched) << "kept";
        EXPECT_FLOAT_EQ(fetched->bakeSize(), direct->bakeSize());
        EXPECT_FLOAT_EQ(fetched->lineHeight(), direct->lineHeight());
        EXPECT_FLOAT_EQ(fetched->Find(U'W').advance, direct->Find(U'W').advance);
    }
    // Paths changed while a bake runs: the old bake is dropped, the new path is read.
    Log::Capture capture;
    // Starts again from an empty cache, so that Prefetch has a font to bake when the path changes.
    Font::ResetCache();
    Font::Prefetch();
    FontSettings::SetPath("/nonexistent/font.ttf");
    EXPECT_EQ(Font::Get(), nullptr);
    EXPECT_TRUE(capture.Contains("/nonexistent/font.ttf"));
    FontSettings::SetPath("");
    EXPECT_NE(Font::Get(), nullptr);
}

}  // namespace
}  // namespace engine::test
