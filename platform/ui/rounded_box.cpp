#include "platform/ui/rounded_box.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"
#include "platform/ui/rounded_geometry.h"

namespace engine {
namespace {

constexpr int kMaskSize = 64;

// A white disc filling the texture; alpha from `edge` (distance to the rim in texels, inside
// positive) through `ramp`.
template <typename Ramp>
std::shared_ptr<Texture> MakeMask(Ramp ramp) {
    auto texture = std::make_shared<Texture>(kMaskSize, kMaskSize, Vec4{1, 1, 1, 0});
    const float half = kMaskSize * 0.5f;
    for (int y = 0; y < kMaskSize; ++y) {
        for (int x = 0; x < kMaskSize; ++x) {
            const float dx = x + 0.5f - half, dy = y + 0.5f - half;
            const float inside = half - std::sqrt(dx * dx + dy * dy);
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(ramp(inside), 0.0f, 1.0f)});
        }
    }
    return texture;
}

Vec4 Darker(Vec4 c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace

bool ShadowMiddleHidden(const BoxStyle& style, Vec4 color) {
    // The shadow's middle cell is the body (and lip) moved by the offset and shrunk by the
    // radius on every side. Straight down (or up) by less than the radius it stays inside the
    // straight band of an opaque body and lip, whose anti-aliased rim is a fraction of the
    // radius wide: a quarter of the radius is kept as margin.
    const float radius = std::max(0.0f, style.radius);
    return color.a >= 1.0f && radius > 0 && style.shadowOffset.x == 0 &&
           std::abs(style.shadowOffset.y) <= radius * 0.75f;
}

const std::shared_ptr<Texture>& RoundedMask() {
    static const std::shared_ptr<Texture> mask =
        MakeMask([](float inside) { return inside + 0.5f; });
    return mask;
}

const std::shared_ptr<Texture>& SoftMask() {
    static const std::shared_ptr<Texture> mask = MakeMask([](float inside) {
        const float t = std::clamp(inside / (kMaskSize * 0.5f), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    });
    return mask;
}

void AppendNineSlice(const Affine2& toScreen, const Rect& rect, float corner, Vec4 top, Vec4 bottom,
                     BoxScratch& out, NineSliceCells cells) {
    const float r = std::clamp(corner, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const float xs[4] = {rect.x, rect.x + r, rect.x + rect.width - r, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + r, rect.y + rect.height - r, rect.y + rect.height};
    static constexpr float kUv[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    auto colourAt = [&](float y) {
        const float t = rect.height > 0 ? (y - rect.y) / rect.height : 1.0f;
        return bottom + (top - bottom) * t;
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const bool centre = i == 1 && j == 1;
            if ((cells == NineSliceCells::Rim && centre) ||
                (cells == NineSliceCells::Centre && !centre))
                continue;
            const int corners[6][2] = {{i, j}, {i + 1, j},     {i + 1, j + 1},
                                       {i, j}, {i + 1, j + 1}, {i, j + 1}};
            for (const auto& c : corners) {
                out.positions.push_back(toScreen.Apply({xs[c[0]], ys[c[1]]}));
                out.uvs.push_back({kUv[c[0]], kUv[c[1]]});
                out.colors.push_back(colourAt(ys[c[1]]));
            }
        }
    }
}

void PaintRoundedBox(Draw2D& draw, const Affine2& toScreen, const Rect& rect, const BoxStyle& style,
                     Vec4 color, BoxScratch& scratch) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    if (style.geometric) {
        PaintRoundedGeometry(draw, toScreen, rect, style, color, scratch);
        return;
    }
    auto flush = [&](const Texture* texture) {
        if (!scratch.positions.empty())
            draw.ColoredTriangles(scratch.positions, scratch.uvs, scratch.colors, texture);
        scratch.positions.clear();
        scratch.uvs.clear();
        scratch.colors.clear();
    };
    scratch.positions.clear();
    scratch.uvs.clear();
    scratch.colors.clear();
    const float radius = std::max(0.0f, style.radius);
    if (style.shadow > 0 && style.shadowAlpha > 0) {
        const float s = style.shadow;
        const Rect spread{rect.x + style.shadowOffset.x - s,
                          rect.y + style.shadowOffset.y - s - style.lip, rect.width + 2 * s,
                          rect.height + 2 * s + style.lip};
        const Vec4 shade{0, 0, 0, style.shadowAlpha * color.a};
        AppendNineSlice(
            toScreen, spread, radius + s, shade, shade, scratch,
            ShadowMiddleHidden(style, color) ? NineSliceCells::Rim : NineSliceCells::All);
        flush(SoftMask().get());
    }
    const Vec4 bottom = Darker(color, 1.0f - std::clamp(style.gradient, 0.0f, 1.0f));
    if (style.lip > 0) {
        const Rect under{rect.x, rect.y - style.lip, rect.width, rect.height};
        const Vec4 rim = Darker(color, style.lipShade);
        AppendNineSlice(toScreen, under, radius, rim, rim, scratch);
    }
    if (radius <= 0) {
        AppendNineSlice(toScreen, rect, radius, color, bottom, scratch);
        flush(nullptr);
        return;
    }
    if (color.a < 1.0f) {  // fading: what is over a hollow box fades too, so it is drawn whole
        AppendNineSlice(toScreen, rect, radius, color, bottom, scratch);
        flush(RoundedMask().get());
        return;
    }
    // An opaque body: its middle, where the mask is solid, is a flat untextured fill that the
    // renderer draws without blending (most of a panel's pixels); only the rim needs the mask.
    AppendNineSlice(toScreen, rect, radius, color, bottom, scratch, NineSliceCells::Rim);
    flush(RoundedMask().get());
    if (style.hollow) return;
    AppendNineSlice(toScreen, rect, radius, color, bottom, scratch, NineSliceCells::Centre);
    flush(nullptr);
}

}  // namespace engine
