/*
 * Collects the overlay's shapes and text into one sprite batch and notes along the way what they
 * hide or darken. Begin must come first: it resets the per-frame state and sets the scales and the
 * white texture the painting calls rely on. Each call that draws sets the batch state through
 * UseTexture and then adds vertices in logical pixels; Flush draws the result. The clip stack
 * limits both the scissor rectangle and the area credited as covering the screen or occluding the
 * stage.
 */
#include "platform/render/gl_draw2d.h"

#include <algorithm>
#include <cmath>

#include "platform/render/light.h"

namespace engine {
namespace {

// Rectangles that do not meet give a size of zero, not a negative one: spans 0..10 and 20..30 give
// x 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Untextured (the white texture) in a colour without transparency: every pixel touched is
// painted over completely, so blending would change nothing.
bool Opaque(const Texture* texture, Vec4 color) {
    return texture == nullptr && color.a >= 1.0f;
}

SpriteVertex Vertex(float x, float y, float u, float v, Vec4 color) {
    return {{x, y, 0.0f}, {u, v}, color};
}

}  // namespace

void GlDraw2D::Begin(const Rect& viewport, int logicalWidth, int logicalHeight,
                     const Texture* white) {
    viewport_ = viewport;
    // Framebuffer pixels per logical pixel: a 1920 wide viewport over 960 logical gives 2. An
    // empty logical size falls back to 1 to avoid dividing by zero.
    scaleX_ = logicalWidth > 0 ? viewport.width / float(logicalWidth) : 1.0f;
    scaleY_ = logicalHeight > 0 ? viewport.height / float(logicalHeight) : 1.0f;
    white_ = white;
    logicalWidth_ = float(logicalWidth);
    logicalHeight_ = float(logicalHeight);
    coversScreen_ = false;
    stageFold_ = {};
    occluders_.Clear(float(logicalWidth) * float(logicalHeight));
    // Also drops clips left over from pushes without a matching pop.
    clips_.clear();
    batch_.Begin();
}

void GlDraw2D::Flush(int textureUniform) {
    batch_.Flush(textureUniform);
}

void GlDraw2D::UseTexture(const Texture* texture, bool opaque) {
    const Texture* t = texture ? texture : white_;
    if (clips_.empty()) {
        batch_.SetState(t, !opaque);
        return;
    }
    const Rect& c = clips_.back();
    // Rounding outwards keeps pixels the clip only partly covers. At scale 1.5 and viewport x 0, a
    // clip from 1 to 3 spans 1.5 to 4.5 and becomes 1 to 5, so width 4.
    const int x0 = static_cast<int>(std::floor(viewport_.x + c.x * scaleX_));
    const int y0 = static_cast<int>(std::floor(viewport_.y + c.y * scaleY_));
    const int x1 = static_cast<int>(std::ceil(viewport_.x + (c.x + c.width) * scaleX_));
    const int y1 = static_cast<int>(std::ceil(viewport_.y + (c.y + c.height) * scaleY_));
    batch_.SetState(t, !opaque, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

Rect GlDraw2D::Shown(const Rect& r) const {
    return clips_.empty() ? r : Intersect(clips_.back(), r);
}

// Tests the clipped rectangle, so a full-screen quad under a smaller clip does not count, while
// one reaching past the edges does.
bool GlDraw2D::CoversScreen(const Rect& r) const {
    const Rect shown = Shown(r);
    return shown.x <= 0 && shown.y <= 0 && shown.x + shown.width >= logicalWidth_ &&
           shown.y + shown.height >= logicalHeight_;
}

void GlDraw2D::Quad(const Rect& r, Vec4 color, const Texture* texture, Rect uv) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0.0f) return;
    const bool opaque = Opaque(texture, color);
    const bool wholeScreen = CoversScreen(r);
    // This must run before the quad is added below, or the discard would drop the quad itself.
    if (opaque) {
        if (wholeScreen) {
            batch_.DiscardSoFar();  // all of it is under this rectangle
            coversScreen_ = true;
        }
        occluders_.Add(Shown(r));
    }
    const bool black = color.r <= 0.0f && color.g <= 0.0f && color.b <= 0.0f;
    // Black only scales what lies under it, so it can be folded at any point; another colour also
    // adds light, so it is folded only while the batch is empty.
    const bool foldable = !opaque && texture == nullptr && (black || batch_.vertexCount() == 0);
    if (foldable && wholeScreen && RenderSettings::foldBackdrops) {
        // A black backdrop with alpha 0.6 passes 0.4, so a colour of 0.5 painted earlier ends as
        // 0.2.
        batch_.Darken(1.0f - color.a);
        stageFold_.Under(color);
        return;
    }
    UseTexture(texture, opaque);
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    batch_.AddQuad(Vertex(r.x, r.y, u0, v0, color), Vertex(r.x + r.width, r.y, u1, v0, color),
                   Vertex(r.x + r.width, r.y + r.height, u1, v1, color),
                   Vertex(r.x, r.y + r.height, u0, v1, color));
}

// Opaque triangles often come in pairs that make a rectangle (a panel's middle, a bar): two
// halves of a box, each on three of its corners, split along one diagonal.
void GlDraw2D::FindOccluders(std::span<const Vec2> positions) {
    // Looks at vertices in fixed groups of six, so a rectangle whose two triangles fall in
    // different groups is not found, and a remainder is ignored.
    for (std::size_t i = 0; i + 6 <= positions.size(); i += 6) {
        const std::span<const Vec2> pair = positions.subspan(i, 6);
        Vec2 lo = pair[0], hi = pair[0];
        for (const Vec2& p : pair) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Each corner of the box as a bit: x at the right, y at the top.
        int left[2] = {0b1111, 0b1111};  // corners a triangle does not use
        bool corners = true;
        for (std::size_t k = 0; k < 6 && corners; ++k) {
            const Vec2 p = pair[k];
            // Exact comparison works because lo and hi are taken from these same points.
            const bool right = p.x == hi.x, top = p.y == hi.y;
            corners = (right || p.x == lo.x) && (top || p.y == lo.y);
            // Bits 0 to 3 are bottom left, bottom right, top left and top right. For a 10 by 10
            // box, the triangle (0,0), (10,0), (10,10) clears bits 0, 1 and 3 and leaves 0b0100.
            left[k / 3] &= ~(1 << (int(right) + 2 * int(top)));
        }
        // Each triangle on three distinct corners, and the one each leaves out opposite.
        const auto single = [](int bits) { return bits != 0 && (bits & (bits - 1)) == 0; };
        const int both = left[0] | left[1];
        // The left-out corners must be opposite, 0b1001 or 0b0110; otherwise the triangles overlap
        // and leave part of the box bare. A box of zero width or height fails too, as each
        // triangle then leaves out at least two corners.
        if (corners && single(left[0]) && single(left[1]) && (both == 0b1001 || both == 0b0110)) {
            occluders_.Add(Shown({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}));
        }
    }
}

void GlDraw2D::Triangles(std::span<const Vec2> positions, std::span<const Vec2> uvs, Vec4 color,
                         const Texture* texture) {
    if (color.a <= 0.0f) return;
    const bool opaque = Opaque(texture, color);
    if (opaque) FindOccluders(positions);
    UseTexture(texture, opaque);
    const std::size_t n = positions.size() - positions.size() % 3;
    // With too few uvs, all vertices use (0, 0) instead of mixing given and default ones.
    const bool haveUVs = uvs.size() >= n;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 uv = haveUVs ? uvs[i] : Vec2(0.0f);
        batch_.Add(Vertex(positions[i].x, positions[i].y, uv.x, uv.y, color));
    }
}

void GlDraw2D::ColoredTriangles(std::span<const Vec2> positions, std::span<const Vec2> uvs,
                                std::span<const Vec4> colors, const Texture* texture) {
    const std::size_t n = std::min(positions.size(), colors.size());
    const std::size_t count = n - n % 3;
    // Needed before all_of, which is true for an empty range. Below, a single translucent vertex
    // makes the whole list blended.
    if (count == 0) return;
    const bool opaque = std::all_of(colors.begin(), colors.begin() + count,
                                    [texture](Vec4 c) { return Opaque(texture, c); });
    if (opaque) FindOccluders(positions.first(count));
    UseTexture(texture, opaque);
    const bool haveUVs = uvs.size() >= count;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 uv = haveUVs ? uvs[i] : Vec2(0.0f);
        batch_.Add(Vertex(positions[i].x, positions[i].y, uv.x, uv.y, colors[i]));
    }
}

void GlDraw2D::Text(std::string_view utf8, const Rect& box, const TextStyle& style) {
    if (utf8.empty() || style.color.a <= 0.0f) return;
    const Font* font = Font::Get(style.bold);
    if (!font) return;
    layout_.Place(*font, utf8, style, box);
    // Blended even in an opaque colour, because the atlas holds glyph coverage in its alpha.
    UseTexture(&font->atlas(), false);
    for (const PlacedGlyph& g : layout_.glyphs()) {
        const Rect& q = g.quad;
        const float u0 = g.uv.x, v0 = g.uv.y, u1 = g.uv.x + g.uv.width, v1 = g.uv.y + g.uv.height;
        batch_.AddQuad(Vertex(q.x, q.y, u0, v0, style.color),
                       Vertex(q.x + q.width, q.y, u1, v0, style.color),
                       Vertex(q.x + q.width, q.y + q.height, u1, v1, style.color),
                       Vertex(q.x, q.y + q.height, u0, v1, style.color));
    }
}

Vec2 GlDraw2D::MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) const {
    if (const Font* font = Font::Get(style.bold))
        return layout_.Measure(*font, utf8, style, maxWidth);
    // Without a font Text draws nothing, but callers still get an estimated size to lay out with.
    return MeasureTextOrEstimate(utf8, style, maxWidth);
}

void GlDraw2D::PushClip(const Rect& rect) {
    // Storing the intersection means only the top entry is ever consulted, and popping restores
    // the outer clip: 50..150 inside 0..100 is kept as 50..100.
    clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
}

void GlDraw2D::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
