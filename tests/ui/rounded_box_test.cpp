// Rounded boxes: the nine-slice grid covers the box exactly with its corners the radius wide,
// the shade runs from the colour at the top to the darker bottom, shadow and lip are drawn
// under the body only when asked for, and an opaque body's middle is a flat untextured fill
// that hides the middle of its shadow.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/recording_draw2d.h"
#include "platform/ui/image.h"
#include "platform/ui/rounded_box.h"
#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

TEST(RoundedBox, NineSliceCoversTheRectWithCornersOfTheRadius) {
    struct Case {
        Rect rect;
        float radius;
        float expectedCorner;  // the radius, or half the short side when it does not fit
    };
    for (const Case c : {Case{{10, 20, 200, 100}, 30, 30}, Case{{0, 0, 80, 40}, 50, 20},
                         Case{{-50, -50, 100, 300}, 0, 0}}) {
        SCOPED_TRACE(c.radius);
        BoxScratch out;
        AppendNineSlice(Affine2{}, c.rect, c.radius, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, out);
        ASSERT_EQ(out.positions.size(), 54u);
        ASSERT_EQ(out.colors.size(), 54u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const Vec2 p : out.positions) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        EXPECT_FLOAT_EQ(minX, c.rect.x);
        EXPECT_FLOAT_EQ(maxX, c.rect.x + c.rect.width);
        EXPECT_FLOAT_EQ(minY, c.rect.y);
        EXPECT_FLOAT_EQ(maxY, c.rect.y + c.rect.height);
        // The first cell is the bottom-left corner: the mask's quarter, the corner's size.
        EXPECT_FLOAT_EQ(out.positions[2].x - out.positions[0].x, c.expectedCorner);
        EXPECT_FLOAT_EQ(out.positions[2].y - out.positions[0].y, c.expectedCorner);
        EXPECT_EQ(out.uvs[2], (Vec2{0.5f, 0.5f}));
        // Shade: bottom vertices darker than top ones.
        for (std::size_t i = 0; i < out.positions.size(); ++i) {
            const float t = (out.positions[i].y - c.rect.y) / c.rect.height;
            EXPECT_NEAR(out.colors[i].r, 0.5f + 0.5f * t, 1e-5f);
        }
    }
}

TEST(RoundedBox, AnImageDrawsShadowLipAndBodyInThatOrder) {
    UiHarness h;
    Canvas& canvas = ui::CreateCanvas(h.world(), "Canvas");
    Image& image = ui::CreateImage(h.world(), "Button", canvas.transform(), {0, 0}, {400, 140},
                                   {0.2f, 0.8f, 0.4f, 1});
    auto paint = [&] {
        h.RunFrames(1);
        RecordingDraw2D draw;
        h.ui.Paint(draw);
        return draw.calls();
    };
    // Plain by default: one flat quad, as before.
    std::vector<RecordedDraw> calls = paint();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, Draw2DCall::Quad);

    // Opaque: the rim over the mask, then the solid middle as an untextured fill.
    image.box.radius = 30;
    image.box.gradient = 0.2f;
    calls = paint();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, Draw2DCall::Triangles);
    EXPECT_EQ(calls[0].texture, RoundedMask().get());
    EXPECT_EQ(calls[0].positions.size(), 48u);
    EXPECT_EQ(calls[1].texture, nullptr);
    EXPECT_EQ(calls[1].positions.size(), 6u);

    image.box.shadow = 12;
    image.box.lip = 10;
    calls = paint();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].texture, SoftMask().get());  // the shadow first, under everything
    EXPECT_EQ(calls[0].positions.size(), 48u);      // its middle is under the body
    EXPECT_EQ(calls[0].color.r, 0.0f);
    EXPECT_EQ(calls[1].positions.size(), 54u + 48u);  // the lip, then the body's rim
    EXPECT_EQ(calls[2].positions.size(), 6u);         // the body's middle over the lip
    // The lip reaches below the body.
    float lowest = 1e9f;
    for (const Vec2 p : calls[1].positions)
        lowest = std::min(lowest, p.y);
    EXPECT_LT(lowest, 480.0f - 35.0f);  // the body's bottom is at 480 - 70 * 0.5 pixels

    // A hollow frame leaves its middle out while opaque, and is drawn whole while fading.
    image.box.hollow = true;
    calls = paint();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].positions.size(), 54u + 48u);
    image.color.a = 0.5f;
    calls = paint();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].positions.size(), 54u + 54u);
}

TEST(RoundedBox, TheRimAndTheMiddleMakeUpTheWholeNineSlice) {
    const Rect rect{10, 20, 200, 100};
    BoxScratch all, rim, centre;
    AppendNineSlice(Affine2{}, rect, 30, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, all);
    AppendNineSlice(Affine2{}, rect, 30, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, rim,
                    NineSliceCells::Rim);
    AppendNineSlice(Affine2{}, rect, 30, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, centre,
                    NineSliceCells::Centre);
    ASSERT_EQ(rim.positions.size() + centre.positions.size(), all.positions.size());
    // The middle spans the rect less the corners, and samples only the mask's solid centre.
    for (std::size_t i = 0; i < centre.positions.size(); ++i) {
        EXPECT_EQ(centre.uvs[i], (Vec2{0.5f, 0.5f}));
        EXPECT_GE(centre.positions[i].x, rect.x + 30);
        EXPECT_LE(centre.positions[i].x, rect.x + rect.width - 30);
        EXPECT_GE(centre.positions[i].y, rect.y + 30);
        EXPECT_LE(centre.positions[i].y, rect.y + rect.height - 30);
    }
    // Every vertex of the whole is in one of the parts, with the same colour.
    auto count = [](const BoxScratch& b, Vec2 p, Vec4 c) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < b.positions.size(); ++i)
            n += b.positions[i] == p && b.colors[i] == c;
        return n;
    };
    for (std::size_t i = 0; i < all.positions.size(); ++i) {
        EXPECT_EQ(count(rim, all.positions[i], all.colors[i]) +
                      count(centre, all.positions[i], all.colors[i]),
                  count(all, all.positions[i], all.colors[i]));
    }
}

// The shadow's middle is left out only where the opaque body and lip certainly hide it.
TEST(RoundedBox, TheShadowsMiddleIsLeftOutWhereTheBodyHidesIt) {
    struct Case {
        const char* name;
        Vec2 offset;
        float alpha;
        std::size_t shadowVertices;
    };
    const Case cases[] = {
        {"straight down, within the radius", {0, -10}, 1.0f, 48},
        {"straight up, within the radius", {0, 12}, 1.0f, 48},
        {"further down than the body hides", {0, -28}, 1.0f, 54},
        {"off to the side", {6, -10}, 1.0f, 54},
        {"a translucent body shows it", {0, -10}, 0.6f, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness h;
        Canvas& canvas = ui::CreateCanvas(h.world(), "Canvas");
        Image& image = ui::CreateImage(h.world(), "Panel", canvas.transform(), {0, 0}, {400, 300},
                                       {0.2f, 0.3f, 0.5f, c.alpha});
        image.box.radius = 30;
        image.box.shadow = 16;
        image.box.lip = 8;
        image.box.shadowOffset = c.offset;
        h.RunFrames(1);
        RecordingDraw2D draw;
        h.ui.Paint(draw);
        ASSERT_FALSE(draw.calls().empty());
        EXPECT_EQ(draw.calls()[0].texture, SoftMask().get());
        EXPECT_EQ(draw.calls()[0].positions.size(), c.shadowVertices);
    }
}

TEST(RoundedBox, ATranslucentBodyStaysOneMaskedDraw) {
    UiHarness h;
    Canvas& canvas = ui::CreateCanvas(h.world(), "Canvas");
    Image& image = ui::CreateImage(h.world(), "Glass", canvas.transform(), {0, 0}, {400, 140},
                                   {0.2f, 0.8f, 0.4f, 0.5f});
    image.box.radius = 30;
    h.RunFrames(1);
    RecordingDraw2D draw;
    h.ui.Paint(draw);
    ASSERT_EQ(draw.calls().size(), 1u);
    EXPECT_EQ(draw.calls()[0].texture, RoundedMask().get());
    EXPECT_EQ(draw.calls()[0].positions.size(), 54u);
}

}  // namespace
}  // namespace engine::test
