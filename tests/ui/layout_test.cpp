// Rect layout at 540x960 against the 1080x1920 reference.

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Checks how anchors, pivots, offsets, scale and rotation turn into screen rects, and how the
// canvas scale follows the screen size. Inputs are in reference units and expected rects in pixels
// with y upwards, so at 540x960 a length of 100 units becomes 50 px. The tests set fields on an
// element and read GetWorldRect straight away, without running a frame, so the rect has to be
// worked out on demand from the current fields. The comparison allows 0.001 for float rounding.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

struct ScaleCase {
    Vec2 screen;
    float match;
    float scale;
};

TEST(CanvasScale, FollowsTheReferenceResolutionRule) {
    const ScaleCase cases[] = {
        {{540, 960}, 0.5f, 0.5f},          // portrait default
        {{1080, 1920}, 0.0f, 1.0f},        // the reference itself
        {{1080, 960}, 0.0f, 1.0f},         // match width
        {{1080, 960}, 1.0f, 0.5f},         // match height
        {{1080, 960}, 0.5f, 0.70710678f},  // halfway in log space: sqrt(0.5)
    };
    for (const ScaleCase& c : cases) {
        // The scale is the width ratio to the power (1 - match) times the height ratio to the
        // power match. For 1080x960 the ratios are 1 and 0.5, so a match of 0.5 gives 0.7071,
        // where a plain average would give 0.75.
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// position places the pivot relative to the anchors. sizeDelta is added to the span between the
// anchors, so it is the size itself when they coincide and a margin, often negative, when they are
// apart.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect pixels;  // expected screen rect at 540x960
};

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsPivotsAndStretchTable) {
    // Two rows worked out: "top-right corner" puts its pivot at (540 - 5, 960 - 10) = (535, 950)
    // and reaches 50 px left and 100 px down, to (485, 850). "stretched with margins" is 1080 -
    // 100 = 980 units wide, 490 px, leaving 25 px on either side.
    const LayoutCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {5, 10, 50, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 200}, {485, 850, 50, 100}},
        {"pivot off centre",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {100, 100},
         {270, 430, 50, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-100, -200},
         {25, 50, 490, 860}},
        {"stretched across, moved down",
         {0, .5f},
         {1, .5f},
         {.5f, .5f},
         {0, -100},
         {0, 100},
         {0, 405, 540, 50}},
        {"top band", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 192}, {0, 864, 540, 96}},
    };
    // The elements pile up on one canvas, which is harmless because each is placed against the
    // canvas and not against its siblings.
    Canvas& canvas = ui::CreateCanvas(world(), "Canvas");
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = ui::CreateElement(world(), c.name, canvas.transform());
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.sizeDelta;
        ExpectRect(rt.GetWorldRect(), c.pixels);
        // The per-frame layout agrees with the on-demand answer, and mirrors into the
        // Transform so its world position is the pivot in screen pixels.
        ui.RebuildLayout();
        const Vec3 p = rt.transform().position();
        EXPECT_NEAR(p.x, c.pixels.x + c.pixels.width * c.pivot.x, 1e-3);
        EXPECT_NEAR(p.y, c.pixels.y + c.pixels.height * c.pivot.y, 1e-3);
    }
}

TEST_F(LayoutTest, ChildrenAreLaidOutInTheirParent) {
    Canvas& canvas = ui::CreateCanvas(world(), "Canvas");
    RectTransform& parent =
        ui::CreateElement(world(), "Panel", canvas.transform(), {0, 0}, {400, 400});
    RectTransform& child = ui::CreateElement(world(), "Corner", parent.transform());
    // Both anchors at the parent's bottom-right corner: the span is zero, so sizeDelta is the
    // child's size.
    child.anchorMin = child.anchorMax = {1, 0};
    child.sizeDelta = {100, 100};
    // The panel spans 170..370 x 380..580 px; the child is centred on its bottom-right corner.
    ExpectRect(child.GetWorldRect(), {345, 355, 50, 50});

    parent.anchoredPosition = {200, 0};  // moving the parent carries the child
    // The parent moved 200 units, 100 px, and nothing on the child was touched.
    ExpectRect(child.GetWorldRect(), {445, 355, 50, 50});
}

TEST_F(LayoutTest, TransformScaleAndRotationApplyAboutThePivot) {
    Canvas& canvas = ui::CreateCanvas(world(), "Canvas");
    RectTransform& panel =
        ui::CreateElement(world(), "Panel", canvas.transform(), {0, 0}, {200, 100});
    panel.transform().SetLocalScale({2, 2, 1});
    // Doubled about the centre pivot, the 100x50 px panel grows equally on both sides and stays
    // centred on (270, 480).
    ExpectRect(panel.GetWorldRect(), {170, 430, 200, 100});

    // Back to scale 1, so the next rect shows the rotation alone: width and height change places.
    panel.transform().SetLocalScale({1, 1, 1});
    panel.transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(panel.GetWorldRect(), {245, 430, 50, 100});
    // A point right of the centre on screen is below the centre in the turned frame.
    const std::optional<Vec2> local = panel.ScreenPointToLocal({290, 480});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 0, 1e-3);
    // 20 px to the right are 40 units, and after a quarter turn anticlockwise the panel's own
    // downward axis points right on screen.
    EXPECT_NEAR(local->y, -40, 1e-3);
    EXPECT_NEAR(panel.LocalPointToScreen(*local).x, 290, 1e-3);
}

TEST_F(LayoutTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    Canvas& canvas = ui::CreateCanvas(world(), "Canvas");
    RectTransform& bar = ui::CreateElement(world(), "Bar", canvas.transform());
    bar.anchorMin = {0.25f, 0.5f};
    bar.anchorMax = {0.75f, 0.5f};  // 540 units of anchor span
    bar.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 773);
    bar.SetSizeWithCurrentAnchors(RectAxis::Vertical, 40);
    EXPECT_NEAR(bar.rect().width, 773, 1e-3);
    EXPECT_NEAR(bar.rect().height, 40, 1e-3);
    // The anchors already span 540 units, so the method stores just the remaining 233. Vertically
    // the span is zero and sizeDelta.y would be the full 40.
    EXPECT_NEAR(bar.sizeDelta.x, 773 - 540, 1e-3);
    EXPECT_EQ(bar.anchorMin, Vec2(0.25f, 0.5f));
}

TEST_F(LayoutTest, CanvasFollowsTheScreenSize) {
    Canvas& canvas = ui::CreateCanvas(world(), "Canvas");
    RectTransform& full = ui::CreateElement(world(), "Full", canvas.transform());
    full.Stretch();
    Screen::Set(1080, 1920);
    ExpectRect(full.GetWorldRect(), {0, 0, 1080, 1920});
    EXPECT_NEAR(canvas.scaleFactor(), 1, 1e-6);
    Screen::Set(540, 960);
    ExpectRect(full.GetWorldRect(), {0, 0, 540, 960});
    // The rect is 540 px / 0.5 = 1080 units, the same as on the larger screen: rect() is in units,
    // GetWorldRect() in pixels.
    EXPECT_NEAR(full.rect().width, 1080, 1e-3) << "reference units do not change";
}

}  // namespace
}  // namespace engine::test
