// Rounded boxes as plain triangles: the fill covers the rounded rect (its area, inside its
// bounds, the corners cut), the shade runs top to bottom, the shadow is a ring that fades to
// nothing outside the box, and a geometric box is one untextured draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/recording_draw2d.h"
#include "platform/ui/rounded_geometry.h"

namespace engine::test {
namespace {

float Area(const BoxScratch& out) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < out.positions.size(); i += 3) {
        const Vec2 a = out.positions[i], b = out.positions[i + 1], c = out.positions[i + 2];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(RoundedGeometry, TheFillCoversTheRoundedRectAndShadesTopToBottom) {
    struct Case {
        Rect rect;
        float radius;
        int segments;
    };
    const Vec4 top{1, 1, 1, 1}, bottom{0.5f, 0.5f, 0.5f, 1};
    for (const Case c : {Case{{10, 20, 200, 100}, 30, 4}, Case{{0, 0, 300, 80}, 40, 3},
                         Case{{-50, -50, 100, 300}, 0, 4}, Case{{0, 0, 80, 40}, 90, 2}}) {
        SCOPED_TRACE(c.radius);
        BoxScratch out;
        AppendRoundedFill(Affine2{}, c.rect, c.radius, c.segments, top, bottom, out);
        ASSERT_EQ(out.positions.size() % 3, 0u);
        ASSERT_EQ(out.colors.size(), out.positions.size());
        const float r = std::min(c.radius, std::min(c.rect.width, c.rect.height) * 0.5f);
        // The corners are polygons of `segments` steps: between the cut square and the disc.
        const float full = c.rect.width * c.rect.height;
        const float polygon =
            0.5f * static_cast<float>(c.segments) * r * r * std::sin(1.5707964f / c.segments);
        EXPECT_NEAR(Area(out), full - 4 * (r * r - polygon), 0.5f);
        for (std::size_t i = 0; i < out.positions.size(); ++i) {
            const Vec2 p = out.positions[i];
            ASSERT_GE(p.x, c.rect.x - 1e-3f);
            ASSERT_LE(p.x, c.rect.x + c.rect.width + 1e-3f);
            ASSERT_GE(p.y, c.rect.y - 1e-3f);
            ASSERT_LE(p.y, c.rect.y + c.rect.height + 1e-3f);
            // The shade is the height's share between the bottom and the top colour.
            const float t = (p.y - c.rect.y) / c.rect.height;
            EXPECT_NEAR(out.colors[i].r, 0.5f + 0.5f * t, 1e-4f);
        }
        if (r > 0) {
            // The corner itself is cut off.
            for (const Vec2 p : out.positions)
                EXPECT_FALSE(p.x < c.rect.x + r * 0.2f && p.y < c.rect.y + r * 0.2f);
        }
    }
}

TEST(RoundedGeometry, TheShadowIsARingFadingToNothingOutsideTheBox) {
    const Rect box{0, 0, 200, 80};
    BoxScratch out;
    AppendSoftShadow(Affine2{}, box, 40, 16, 3, {0, 0, 0, 0.4f}, out);
    ASSERT_FALSE(out.positions.empty());
    for (std::size_t i = 0; i < out.positions.size(); ++i) {
        const Vec2 p = out.positions[i];
        const bool outside = p.x < -1 || p.x > 201 || p.y < -1 || p.y > 81;
        // Points out past the box are clear; points inside it carry the shade.
        EXPECT_FLOAT_EQ(out.colors[i].a, outside ? 0.0f : 0.4f);
        EXPECT_GE(p.x, -16.0f - 1e-3f);
        EXPECT_LE(p.x, 216.0f + 1e-3f);
    }
}

TEST(RoundedGeometry, AGeometricBoxIsOneUntexturedDrawWithFewTriangles) {
    struct Case {
        BoxStyle style;
        bool shadow;
    };
    BoxStyle plain{.radius = 30, .gradient = 0.3f, .geometric = true};
    BoxStyle shaded = plain;
    shaded.shadow = 16;
    for (const Case c : {Case{plain, false}, Case{shaded, true}}) {
        SCOPED_TRACE(c.shadow);
        RecordingDraw2D draw;
        BoxScratch scratch;
        PaintRoundedBox(draw, Affine2{}, {0, 0, 300, 60}, c.style, {0.2f, 0.3f, 0.6f, 0.8f},
                        scratch);
        ASSERT_EQ(draw.calls().size(), 1u);
        EXPECT_EQ(draw.calls()[0].texture, nullptr);
        const std::size_t triangles = draw.calls()[0].positions.size() / 3;
        EXPECT_LE(triangles, c.shadow ? 60u : 30u) << "set-up is what costs on this renderer";
    }
    EXPECT_EQ(RoundedSegments(4), 2);
    EXPECT_LE(RoundedSegments(1000), 4);
    EXPECT_GE(RoundedSegments(40), RoundedSegments(20));
}

}  // namespace
}  // namespace engine::test
