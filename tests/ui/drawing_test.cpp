// What the UI draws, as recorded by RecordingDraw2D: order, alpha, fills and clips.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/recording_draw2d.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Paints the UI into a recorder instead of a screen and checks the recorded calls. Each test
// builds a small element tree, paints it and compares the order, rectangles, colours or clip state
// of the calls. Painting reads the current state of the tree, so a test can change a property and
// paint again into a new recorder. Expected pixels follow from the canvas scale, where two canvas
// units make one pixel on a 540 x 960 screen.
class DrawingTest : public UiTest {
  protected:
    // Red channel of every recorded quad, in draw order (each image gets its own red value).
    std::vector<float> QuadReds() {
        RecordingDraw2D draw;
        ui.Paint(draw);
        std::vector<float> reds;
        for (const RecordedDraw& d : draw.calls()) {
            if (d.kind == Draw2DCall::Quad) reds.push_back(d.color.r);
        }
        return reds;
    }
    // All squares share one place and size, so they overlap fully and only the draw order tells
    // them apart. The red value serves as an identifier and has to reach the recorder unchanged,
    // since it is compared exactly.
    Image& Square(const char* name, Transform& parent, float red) {
        return ui::CreateImage(world(), name, parent, {0, 0}, {100, 100}, {red, 0, 0, 1});
    }
    Canvas& canvas = ui::CreateCanvas(world(), "Canvas");
};

TEST_F(DrawingTest, SiblingOrderIsDrawOrder) {
    Image& a = Square("A", canvas.transform(), 0.1f);
    Square("A child", a.transform(), 0.2f);
    Square("B", canvas.transform(), 0.3f);
    EXPECT_EQ(QuadReds(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // The child moves along with its parent: the tree is drawn depth first, a parent before its
    // children and a whole branch before the next sibling.
    a.transform().SetAsLastSibling();  // A and its child now draw on top
    EXPECT_EQ(QuadReds(), (std::vector<float>{0.3f, 0.1f, 0.2f}));
    a.gameObject().SetActive(false);
    EXPECT_EQ(QuadReds(), (std::vector<float>{0.3f}));
}

TEST_F(DrawingTest, CanvasSortingOrderDecidesWhichCanvasIsOnTop) {
    Canvas& popup = ui::CreateCanvas(world(), "Popup", 10);
    Canvas& hud = ui::CreateCanvas(world(), "Hud", 0);  // enabled later, same order as Canvas
    Square("Base", canvas.transform(), 0.1f);
    Square("Dialog", popup.transform(), 0.2f);
    Square("Score", hud.transform(), 0.3f);
    // Canvas and Hud share order 0, so the one enabled first is drawn first. Popup, with order 10,
    // comes after both although it was created before Hud.
    EXPECT_EQ(QuadReds(), (std::vector<float>{0.1f, 0.3f, 0.2f}));
    hud.sortingOrder = 20;
    EXPECT_EQ(QuadReds(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    popup.SetEnabled(false);
    EXPECT_EQ(QuadReds(), (std::vector<float>{0.1f, 0.3f}));
}

TEST_F(DrawingTest, CanvasGroupAlphaMultipliesDownTheTree) {
    RectTransform& panel = ui::CreateElement(world(), "Panel", canvas.transform());
    // Two nested groups of 0.5 and the image's own 0.8 multiply to 0.2. The image outside the
    // panel keeps its full alpha.
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = ui::CreateElement(world(), "Inner", panel.transform());
    inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& image = Square("Icon", inner.transform(), 1);
    image.color.a = 0.8f;
    Square("Outside", canvas.transform(), 0.5f);

    RecordingDraw2D draw;
    ui.Paint(draw);
    ASSERT_EQ(draw.Count(Draw2DCall::Quad), 2);
    EXPECT_NEAR(draw.calls()[0].color.a, 0.8f * 0.5f * 0.5f, 1e-6);
    EXPECT_NEAR(draw.calls()[1].color.a, 1, 1e-6) << "siblings of the group are untouched";
}

// The expected result of one fill setting. Pixel y grows upwards, so a fill from the bottom starts
// at y = 430, and uv is the matching part of the texture in the range 0 to 1.
struct BarFillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect rect;  // expected pixels; the image spans 220..320 x 430..530
    Rect uv;
};

TEST_F(DrawingTest, BarFillCropsRectAndUv) {
    // Rect and uv are cropped by the same share, so the picture is cut off and not squeezed. From
    // the right, 0.25 of 100 px starts at 320 - 25 = 295 with u = 0.75. From the top, 0.6 starts
    // at 430 + 40 = 470 with v = 0.4. An amount of 1.5 counts as 1.
    const BarFillCase cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, 0.25f, {220, 430, 25, 100}, {0, 0, 0.25f, 1}},
        {Image::FillMethod::Horizontal,
         Image::Right,
         0.25f,
         {295, 430, 25, 100},
         {0.75f, 0, 0.25f, 1}},
        {Image::FillMethod::Vertical, Image::Bottom, 0.6f, {220, 430, 100, 60}, {0, 0, 1, 0.6f}},
        {Image::FillMethod::Vertical, Image::Top, 0.6f, {220, 470, 100, 60}, {0, 0.4f, 1, 0.6f}},
        {Image::FillMethod::Horizontal, Image::Left, 1.5f, {220, 430, 100, 100}, {0, 0, 1, 1}},
    };
    Image& bar = ui::CreateImage(world(), "Bar", canvas.transform(), {0, 0}, {200, 200});
    bar.type = Image::Type::Filled;
    for (const BarFillCase& c : cases) {
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillAmount = c.amount;
        RecordingDraw2D draw;
        ui.Paint(draw);
        ASSERT_EQ(draw.calls().size(), 1u);
        const RecordedDraw& d = draw.calls()[0];
        // Names the fill setting in any failure below, since the same checks run for every row.
        SCOPED_TRACE(testing::Message() << int(c.method) << "/" << c.origin << "/" << c.amount);
        EXPECT_NEAR(d.rect.x, c.rect.x, 1e-3);
        EXPECT_NEAR(d.rect.y, c.rect.y, 1e-3);
        EXPECT_NEAR(d.rect.width, c.rect.width, 1e-3);
        EXPECT_NEAR(d.rect.height, c.rect.height, 1e-3);
        EXPECT_NEAR(d.uv.x, c.uv.x, 1e-5);
        EXPECT_NEAR(d.uv.y, c.uv.y, 1e-5);
        EXPECT_NEAR(d.uv.width, c.uv.width, 1e-5);
        EXPECT_NEAR(d.uv.height, c.uv.height, 1e-5);
    }
    bar.fillAmount = 0;
    RecordingDraw2D empty;
    ui.Paint(empty);
    // An empty bar must produce no draw call at all, not a quad of zero width.
    EXPECT_TRUE(empty.calls().empty());
}

// Adds up the area of a plain triangle list, three points per triangle, as half the absolute cross
// product of two edges. Because of the absolute value the winding does not matter, but overlapping
// triangles would count twice. Comparing i + 2 with the size avoids an unsigned underflow on an
// empty list.
float TriangleArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
        const Vec2 a = p[i + 1] - p[i], b = p[i + 2] - p[i];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

TEST_F(DrawingTest, RadialFillCoversItsShareOfTheRect) {
    Image& dial = ui::CreateImage(world(), "Dial", canvas.transform(), {0, 0}, {200, 200});
    dial.type = Image::Type::Filled;
    dial.fillMethod = Image::FillMethod::Radial360;
    for (float amount : {0.125f, 0.25f, 0.4f, 0.5f, 0.9f, 1.0f}) {
        dial.fillAmount = amount;
        RecordingDraw2D draw;
        ui.Paint(draw);
        ASSERT_EQ(draw.calls().size(), 1u);
        const RecordedDraw& d = draw.calls()[0];
        ASSERT_EQ(d.kind, Draw2DCall::Triangles);
        // On a square the swept area is proportional to the amount only at multiples of 1/8;
        // in between it is bounded by its neighbours.
        const float area = TriangleArea(d.positions);
        // Rounds the amount down and up to eighths of the 100 x 100 px square. For 0.4, 0.4 * 8 =
        // 3.2 gives the bounds 3/8 and 4/8, or 3750 and 5000. For 0.125 both bounds are 1250, so
        // the area must match within the tolerance of 1.
        const float lo = std::floor(amount * 8) / 8 * 100 * 100;
        const float hi = std::ceil(amount * 8) / 8 * 100 * 100;
        EXPECT_GE(area, lo - 1) << amount;
        EXPECT_LE(area, hi + 1) << amount;
        // An area check alone would accept triangles that reach outside the image, so the x range
        // is checked as well.
        for (const Vec2& p : d.positions) {
            EXPECT_GE(p.x, 220 - 1e-3);
            EXPECT_LE(p.x, 320 + 1e-3);
        }
    }
    // Clockwise from the bottom, a quarter covers the bottom-left quadrant.
    dial.fillAmount = 0.25f;
    RecordingDraw2D draw;
    ui.Paint(draw);
    // The centre of the dial is at (270, 480), so every point has to lie left of it and below it,
    // or on its lines.
    for (const Vec2& p : draw.calls()[0].positions) {
        EXPECT_LE(p.x, 270 + 1e-3);
        EXPECT_LE(p.y, 480 + 1e-3);
    }
}

TEST_F(DrawingTest, MaskClipsItsChildrenOnly) {
    Image& frame = ui::CreateImage(world(), "Frame", canvas.transform(), {0, 0}, {200, 200});
    frame.gameObject().AddComponent<Mask>();
    Square("Inside", frame.transform(), 0.5f);
    Square("After", canvas.transform(), 0.7f);
    RecordingDraw2D draw;
    ui.Paint(draw);
    // The five calls are the frame, the clip start, the inner square, the clip end and the square
    // outside. The clip has to close before the next sibling, or that square would be cut as well.
    ASSERT_EQ(draw.calls().size(), 5u);
    EXPECT_EQ(draw.calls()[0].kind, Draw2DCall::Quad);
    EXPECT_FALSE(draw.calls()[0].clipped) << "the mask's own image is not clipped";
    EXPECT_EQ(draw.calls()[1].kind, Draw2DCall::PushClip);
    EXPECT_NEAR(draw.calls()[1].rect.x, 220, 1e-3);
    EXPECT_NEAR(draw.calls()[1].rect.width, 100, 1e-3);
    EXPECT_TRUE(draw.calls()[2].clipped);
    EXPECT_EQ(draw.calls()[3].kind, Draw2DCall::PopClip);
    EXPECT_FALSE(draw.calls()[4].clipped);
    // Every pushed clip has been popped, so nothing painted later would inherit one.
    EXPECT_EQ(draw.clipDepth(), 0);
}

TEST_F(DrawingTest, TextScalesWithTheCanvas) {
    Text& text = ui::CreateText(world(), "Title", canvas.transform(), "Hello");
    text.fontSize = 60;
    text.alignment = TextAlign::UpperLeft;
    RecordingDraw2D draw;
    ui.Paint(draw);
    ASSERT_EQ(draw.Count(Draw2DCall::Text), 1);
    const RecordedDraw& d = draw.calls()[0];
    EXPECT_EQ(d.text, "Hello");
    // A font size of 60 canvas units at half scale gives 30 px, and the text rect spans the full
    // 540 px width of the screen.
    EXPECT_NEAR(d.style.size, 30, 1e-4);
    EXPECT_EQ(d.style.align, TextAlign::UpperLeft);
    EXPECT_NEAR(d.rect.width, 540, 1e-3);
}

}  // namespace
}  // namespace engine::test
