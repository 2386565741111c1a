/*
 * Builds rounded boxes as plain coloured triangles, with no mask texture. PaintRoundedGeometry
 * chooses one corner detail for the whole box, then appends shadow, lip and body to the scratch
 * buffers in that order, back to front, and submits them as a single draw. The append helpers
 * never clear the buffers, so the order of calls is the order of layers.
 */
#include "platform/ui/rounded_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Alpha is left alone, so a darker shade stays as opaque as the body.
Vec4 Scaled(Vec4 c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

Vec4 ColourAt(const Rect& rect, float y, Vec4 top, Vec4 bottom) {
    // A rect without height has no gradient to follow and takes the top colour.
    const float t = rect.height > 0 ? std::clamp((y - rect.y) / rect.height, 0.0f, 1.0f) : 1.0f;
    return bottom + (top - bottom) * t;
}

Rect Grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Adds one vertex to all three arrays, which must stay equally long. The draw has no texture, so a
// constant uv is enough.
void Put(const Affine2& toScreen, Vec2 p, Vec4 colour, BoxScratch& out) {
    out.positions.push_back(toScreen.Apply(p));
    out.uvs.push_back({0.5f, 0.5f});
    out.colors.push_back(colour);
}

// Outlines are kept between frames, like the rest of the scratch.
std::vector<Vec2>& InnerLoop() {
    static std::vector<Vec2> loop;
    return loop;
}
std::vector<Vec2>& OuterLoop() {
    static std::vector<Vec2> loop;
    return loop;
}

}  // namespace

int RoundedSegments(float pixels) {
    // Every triangle costs the software rasteriser its set-up: few segments, as many as a
    // corner of that size needs to look round.
    return std::clamp(static_cast<int>(pixels / 10.0f), 2, 4);
}

// Writes 4 * (segments + 1) points anticlockwise from the left end of the bottom-left corner, for
// segments of at least 1. The count doesn't depend on the radius: at radius 0 each corner's points
// coincide, but they are still written. AppendSoftShadow relies on this to pair two outlines by
// index.
void RoundedOutline(const Rect& rect, float radius, int segments, std::vector<Vec2>& out) {
    out.clear();
    const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const int n = std::max(segments, 1);
    struct Corner {
        float x, y, start;
    };
    constexpr float kQuarter = 1.5707964f;
    const Corner corners[4] = {{rect.x + r, rect.y + r, 2 * kQuarter},
                               {rect.x + rect.width - r, rect.y + r, 3 * kQuarter},
                               {rect.x + rect.width - r, rect.y + rect.height - r, 0},
                               {rect.x + r, rect.y + rect.height - r, kQuarter}};
    for (const Corner& c : corners) {
        // Both ends of the arc are included, so the straight edges are simply the gaps between one
        // corner's last point and the next corner's first.
        for (int k = 0; k <= n; ++k) {
            const float a = c.start + kQuarter * static_cast<float>(k) / static_cast<float>(n);
            out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
    }
}

void AppendRoundedFill(const Affine2& toScreen, const Rect& rect, float radius, int segments,
                       Vec4 top, Vec4 bottom, BoxScratch& out) {
    // Fat rectangles for the bulk and small fans only in the corners: the rasteriser works in
    // blocks, so long thin triangles (a fan from the middle) would cost many times their area.
    const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const float x0 = rect.x, x1 = rect.x + r, x2 = rect.x + rect.width - r,
                x3 = rect.x + rect.width;
    const float y0 = rect.y, y1 = rect.y + r, y2 = rect.y + rect.height - r,
                y3 = rect.y + rect.height;
    // Colour depends on height alone, so pieces that meet at an edge agree there and the gradient
    // runs on without a seam.
    auto colour = [&](float y) { return ColourAt(rect, y, top, bottom); };
    auto quad = [&](float ax, float ay, float bx, float by) {
        // Skips empty pieces, such as the middle band when the radius is half the height.
        if (bx - ax <= 0 || by - ay <= 0) return;
        const Vec4 low = colour(ay), high = colour(by);
        Put(toScreen, {ax, ay}, low, out);
        Put(toScreen, {bx, ay}, low, out);
        Put(toScreen, {bx, by}, high, out);
        Put(toScreen, {ax, ay}, low, out);
        Put(toScreen, {bx, by}, high, out);
        Put(toScreen, {ax, by}, high, out);
    };
    quad(x0, y1, x3, y2);  // the middle band, full width
    quad(x1, y0, x2, y1);  // below it, between the corners
    quad(x1, y2, x2, y3);  // above it
    if (r <= 0) return;
    const int n = std::max(segments, 1);
    constexpr float kQuarter = 1.5707964f;
    struct Corner {
        float x, y, start;
    };
    const Corner corners[4] = {
        {x1, y1, 2 * kQuarter}, {x2, y1, 3 * kQuarter}, {x2, y2, 0}, {x1, y2, kQuarter}};
    for (const Corner& c : corners) {
        const Vec4 centre = colour(c.y);
        // Each fan starts where its neighbouring rectangle ends, and each new point becomes the
        // start of the next triangle, so the corner leaves no gaps.
        Vec2 last{c.x + r * std::cos(c.start), c.y + r * std::sin(c.start)};
        for (int k = 1; k <= n; ++k) {
            const float a = c.start + kQuarter * static_cast<float>(k) / static_cast<float>(n);
            const Vec2 next{c.x + r * std::cos(a), c.y + r * std::sin(a)};
            Put(toScreen, {c.x, c.y}, centre, out);
            Put(toScreen, last, colour(last.y), out);
            Put(toScreen, next, colour(next.y), out);
            last = next;
        }
    }
}

void AppendSoftShadow(const Affine2& toScreen, const Rect& rect, float radius, float spread,
                      int segments, Vec4 shade, BoxScratch& out) {
    const float half = spread * 0.5f;
    // The fade begins half the spread inside the rect. The shrink stops at half the shorter side,
    // since a small box with a wide shadow would otherwise get an inner rect of negative size.
    const Rect inner = Grown(rect, -std::min(half, std::min(rect.width, rect.height) * 0.5f));
    // Only the fading ring, from the inner outline out to the grown one, point for point: the
    // box that casts the shadow covers the middle.
    std::vector<Vec2>& in = InnerLoop();
    std::vector<Vec2>& outer = OuterLoop();
    // The radii change with the rects: radius 16 and spread 20 give an inner radius of 6 and an
    // outer one of 36.
    RoundedOutline(inner, std::max(0.0f, radius - half), segments, in);
    RoundedOutline(Grown(rect, spread), radius + spread, segments, outer);
    // Keeps the shade's colour and drops only alpha, so the ring fades without shifting in tint.
    const Vec4 clear{shade.r, shade.g, shade.b, 0};
    const std::size_t n = std::min(in.size(), outer.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Wraps round so that the last pair of points joins the first and closes the ring.
        const std::size_t j = (i + 1) % n;
        Put(toScreen, in[i], shade, out);
        Put(toScreen, outer[i], clear, out);
        Put(toScreen, outer[j], clear, out);
        Put(toScreen, in[i], shade, out);
        Put(toScreen, outer[j], clear, out);
        Put(toScreen, in[j], shade, out);
    }
}

void PaintRoundedGeometry(Draw2D& draw, const Affine2& toScreen, const Rect& rect,
                          const BoxStyle& style, Vec4 color, BoxScratch& scratch) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    scratch.positions.clear();
    scratch.uvs.clear();
    scratch.colors.clear();
    const float radius = std::clamp(style.radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    // The root of the determinant is the average scale to the screen. At scale 2 on both axes it
    // is 2, so radius 16 with shadow 8 gives 48 pixels and 4 segments.
    const float pixels = std::sqrt(std::abs(toScreen.Determinant())) * (radius + style.shadow);
    const int segments = RoundedSegments(pixels);
    if (style.shadow > 0 && style.shadowAlpha > 0) {
        // Reaches down by the lip's height as well, so the shadow belongs to body and lip
        // together.
        const Rect shadow{rect.x + style.shadowOffset.x, rect.y + style.shadowOffset.y - style.lip,
                          rect.width, rect.height + style.lip};
        AppendSoftShadow(toScreen, shadow, radius, style.shadow, segments,
                         {0, 0, 0, style.shadowAlpha * color.a}, scratch);
    }
    if (style.lip > 0) {
        const Rect under{rect.x, rect.y - style.lip, rect.width, rect.height};
        const Vec4 rim = Scaled(color, style.lipShade);
        AppendRoundedFill(toScreen, under, radius, segments, rim, rim, scratch);
    }
    const Vec4 bottom = Scaled(color, 1.0f - std::clamp(style.gradient, 0.0f, 1.0f));
    // Drawn last, the body covers the lip except for the strip that sticks out below.
    AppendRoundedFill(toScreen, rect, radius, segments, color, bottom, scratch);
    draw.ColoredTriangles(scratch.positions, scratch.uvs, scratch.colors, nullptr);
}

}  // namespace engine
