#pragma once
// Glyph atlases baked from a TrueType font with stb_truetype, one regular and one bold, each at
// a single large pixel size and scaled when drawn. The atlas lives on the CPU (so text measures
// the same headless) and is uploaded as a texture the first time it is drawn.
//
// Covered: ASCII, Latin-1, Latin Extended-A and -B, the combining marks U+0300-U+0323 and the
// Vietnamese block U+1EA0-U+1EF9. Anything else draws as '?'.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace engine {

// Where the fonts are read from: SD_FONT / SD_FONT_BOLD in the environment win, then SetPath,
// then DejaVu Sans under /usr/share/fonts. Changing a path drops the loaded fonts.
struct FontSettings {
    static void SetPath(std::string regularPath);
    static void SetBoldPath(std::string boldPath);
    static std::string path();
    static std::string boldPath();
};

struct Glyph {
    // Quad corners relative to the pen on the baseline, y up, in pixels at the bake size.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Atlas uv of the quad corners (u0, v0) bottom-left, (u1, v1) top-right.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    int fontGlyphIndex = 0;  // for kerning
};

class Font {
  public:
    // The shared regular or bold font, loaded on first use; nullptr (logged once) when the
    // file is missing or unreadable.
    static const Font* Get(bool bold = false);
    // Drops the loaded fonts so the next Get reads the current paths.
    static void ResetCache();
    // Starts baking the fonts not loaded yet, each on a worker thread, so the baking overlaps
    // the rest of the start-up; Get waits for a bake still running.
    static void Prefetch();

    // Loads and bakes a font file; nullptr with an error logged when it cannot.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();

    float bakeSize() const { return bakeSize_; }
    float ascent() const { return ascent_; }    // above the baseline, at the bake size
    float descent() const { return descent_; }  // below the baseline (negative)
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // The glyph of a code point, or the '?' glyph when the font or atlas lacks it.
    const Glyph& Find(char32_t codepoint) const;
    bool Has(char32_t codepoint) const;
    // Extra advance between two glyphs at the bake size (usually <= 0).
    float Kerning(const Glyph& left, const Glyph& right) const;

    const Texture& atlas() const { return atlas_; }

  private:
    Font() = default;
    bool Bake(const std::string& path);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    float bakeSize_ = 48.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::vector<std::int16_t> index_;  // code point -> glyph slot (-1: none)
    std::vector<Glyph> glyphs_;
    int fallback_ = 0;
    Texture atlas_;
};

}  // namespace engine
