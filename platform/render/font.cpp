/*
 * Bakes a TrueType file into a glyph atlas and a code point index with stb_truetype, and shares
 * one regular and one bold result through a static cache. Prefetch starts bakes on worker threads;
 * Get collects them, or loads on the spot when none was started. Setting a path resets the cache
 * and destroys its fonts, so a pointer from Get must not be kept across that. Cache and path
 * settings have no lock: Get, Prefetch and the setters belong on one thread, while the workers run
 * only Load on a path resolved beforehand.
 */
#include "platform/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>

#include "platform/core/background_task.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct CodeRange {
    char32_t first;
    char32_t last;
};
// Both ends are included, so the first range holds 95 code points and the seven together 677.
constexpr CodeRange kRanges[] = {
    {0x20, 0x7E},      // ASCII
    {0xA0, 0xFF},      // Latin-1
    {0x100, 0x17F},    // Latin Extended-A
    {0x180, 0x24F},    // Latin Extended-B
    {0x300, 0x323},    // combining marks (Vietnamese tones)
    {0x1EA0, 0x1EF9},  // Vietnamese
    {0x2010, 0x2027},  // dashes, quotes, bullet, ellipsis
};
// One past the last covered code point, 0x2027. Bake writes index_[cp] without a bounds check, so
// a range added beyond this needs a larger size here.
constexpr char32_t kIndexSize = 0x2028;

struct Settings {
    std::string regular;
    std::string bold;
};
Settings& PathSettings() {
    static Settings settings;
    return settings;
}

// Slot 0 is regular, slot 1 bold. tried stays set after a failed load, so a bad file is read and
// logged once, not at every Get.
struct Cache {
    std::unique_ptr<Font> fonts[2];
    bool tried[2] = {false, false};
    std::future<std::unique_ptr<Font>> baking[2];  // Prefetch's bakes, until Get takes them
};
Cache& FontCache() {
    static Cache cache;
    return cache;
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

// info points into data, and Kerning still reads through it after the bake, so data must stay
// unchanged as long as the font lives.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

void FontSettings::SetPath(std::string regularPath) {
    PathSettings().regular = std::move(regularPath);
    Font::ResetCache();
}

void FontSettings::SetBoldPath(std::string boldPath) {
    PathSettings().bold = std::move(boldPath);
    Font::ResetCache();
}

std::string FontSettings::path() {
    if (std::string env = FromEnvironment("SD_FONT"); !env.empty()) return env;
    if (!PathSettings().regular.empty()) return PathSettings().regular;
    return kDefaultRegular;
}

std::string FontSettings::boldPath() {
    if (std::string env = FromEnvironment("SD_FONT_BOLD"); !env.empty()) return env;
    if (!PathSettings().bold.empty()) return PathSettings().bold;
    return kDefaultBold;
}

const Font* Font::Get(bool bold) {
    Cache& cache = FontCache();
    const int slot = bold ? 1 : 0;
    if (!cache.tried[slot]) {
        cache.tried[slot] = true;
        // Taking the future's result waits for the worker and leaves the future invalid, so a bake
        // is consumed once.
        cache.fonts[slot] = cache.baking[slot].valid()
                                ? cache.baking[slot].get()
                                : Load(bold ? FontSettings::boldPath() : FontSettings::path());
    }
    if (!cache.fonts[slot] && bold) return Get(false);  // regular stands in for a missing bold
    return cache.fonts[slot].get();
}

void Font::Prefetch() {
    Cache& cache = FontCache();
    for (int slot = 0; slot < 2; ++slot) {
        // A slot that is loaded, failed or still baking is left alone, so a second call starts
        // nothing twice.
        if (cache.tried[slot] || cache.baking[slot].valid()) continue;
        std::string path = slot == 1 ? FontSettings::boldPath() : FontSettings::path();
        cache.baking[slot] = RunInBackground([path = std::move(path)] { return Load(path); });
    }
}

void Font::ResetCache() {
    Cache& cache = FontCache();
    for (int i = 0; i < 2; ++i) {
        cache.baking[i] = {};  // a bake of the old paths (waits for one still running)
        cache.fonts[i].reset();
        cache.tried[i] = false;
    }
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    // The constructor is private, out of reach of std::make_unique. A font whose bake fails is
    // destroyed here and not handed out.
    std::unique_ptr<Font> font(new Font());
    if (!font->Bake(path)) return nullptr;
    return font;
}

// Defined in this file because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

bool Font::Bake(const std::string& path) {
    impl_ = std::make_unique<Impl>();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("font: cannot open '{}'; text will not be drawn", path);
        return false;
    }
    impl_->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (impl_->data.empty() || offset < 0 ||
        !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        Log::Error("font: '{}' is not a TrueType font; text will not be drawn", path);
        return false;
    }
    // Scales font units so that ascent minus descent spans bakeSize_. With an ascent of 1900 and a
    // descent of -500, 48 / 2400 gives 0.02, so ascent_ is 38 and descent_ -10.
    impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, bakeSize_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    ascent_ = ascent * impl_->scale;
    descent_ = descent * impl_->scale;
    lineGap_ = gap * impl_->scale;

    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const CodeRange& r : kRanges) {
        packed.emplace_back(r.last - r.first + 1);
    }
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        range.font_size = bakeSize_;
        range.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        range.num_chars = static_cast<int>(packed[i].size());
        // stb writes its results through this pointer, so the arrays in packed must not be resized
        // from here on.
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }

    int width = 1024, height = 1024;
    std::vector<unsigned char> bitmap;
    bool done = false;
    // Packing succeeds only if every glyph fits. The heights tried are 1024, 2048 and 4096, each
    // with a cleared bitmap; height is doubled only after a failure, so on success it still
    // matches the bitmap.
    for (int attempt = 0; attempt < 3 && !done; ++attempt) {
        bitmap.assign(static_cast<std::size_t>(width * height), 0);
        stbtt_pack_context pack;
        // Stride 0 means tightly packed rows; the 1 pixel of padding keeps neighbouring glyphs
        // apart when the atlas is filtered.
        if (!stbtt_PackBegin(&pack, bitmap.data(), width, height, 0, 1, nullptr)) break;
        done = stbtt_PackFontRanges(&pack, impl_->data.data(), 0, ranges.data(),
                                    static_cast<int>(ranges.size())) != 0;
        stbtt_PackEnd(&pack);
        if (!done) height *= 2;
    }
    if (!done) {
        Log::Error("font: the glyphs of '{}' do not fit an atlas; text will not be drawn", path);
        return false;
    }

    // Atlas texture: white with coverage in alpha, rows flipped to bottom-up.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = &bitmap[static_cast<std::size_t>((height - 1 - y) * width)];
        std::uint8_t* dst = &rgba[static_cast<std::size_t>(y * width) * 4];
        for (int x = 0; x < width; ++x) {
            dst[x * 4] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    atlas_.Resize(width, height, {1, 1, 1, 0});
    atlas_.SetPixels(rgba);

    index_.assign(kIndexSize, -1);
    glyphs_.clear();
    const float w = float(width), h = float(height);
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        for (std::size_t k = 0; k < packed[i].size(); ++k) {
            const char32_t cp = kRanges[i].first + static_cast<char32_t>(k);
            const int fontGlyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
            // Glyph 0 is the font's "missing" shape. Skipping it leaves -1 in the index, so Find
            // falls back instead of drawing an empty box.
            if (fontGlyph == 0) continue;
            const stbtt_packedchar& p = packed[i][k];
            Glyph g;
            g.x0 = p.xoff;
            g.x1 = p.xoff2;
            // stb measures y downwards from the baseline, so the signs flip and top and bottom
            // swap: yoff -35 and yoff2 2 become y1 35 and y0 -2.
            g.y0 = -p.yoff2;
            g.y1 = -p.yoff;
            g.u0 = p.x0 / w;
            g.u1 = p.x1 / w;
            // The rows were flipped above, so v is too: in a 1024 high atlas, packed rows 10 to 45
            // become v 979/1024 to 1014/1024.
            g.v0 = (h - p.y1) / h;
            g.v1 = (h - p.y0) / h;
            g.advance = p.xadvance;
            g.fontGlyphIndex = fontGlyph;
            index_[cp] = static_cast<std::int16_t>(glyphs_.size());
            glyphs_.push_back(g);
        }
    }
    // Slot 0 stands in when the font lacks '?'. The empty check below makes that slot exist in
    // every font that Load returns.
    fallback_ = index_['?'] >= 0 ? index_['?'] : 0;
    if (glyphs_.empty()) {
        Log::Error("font: '{}' has none of the needed glyphs; text will not be drawn", path);
        return false;
    }
    return true;
}

bool Font::Has(char32_t codepoint) const {
    return codepoint < kIndexSize && index_[codepoint] >= 0;
}

const Glyph& Font::Find(char32_t codepoint) const {
    if (Has(codepoint)) return glyphs_[static_cast<std::size_t>(index_[codepoint])];
    return glyphs_[static_cast<std::size_t>(fallback_)];
}

// Works on font glyph indices, so a character replaced by the fallback is kerned as the fallback
// glyph.
float Font::Kerning(const Glyph& left, const Glyph& right) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, left.fontGlyphIndex, right.fontGlyphIndex) *
           impl_->scale;
}

}  // namespace engine
