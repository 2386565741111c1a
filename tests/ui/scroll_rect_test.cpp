// Scroll views: dragging moves the content, inertia, elastic ends, normalised position, and
// buttons inside a dragged list not firing.

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

// A viewport 600x800 units at the centre (300x400 px, y 280..680) over content 2000 units
// tall (1000 px), whose top starts at the viewport's top.
class ScrollRectTest : public UiTest {
  protected:
    // These members are initialised in the order written, after the UiTest base has built the
    // engine: the scroll view needs the canvas, and the content reference needs the scroll view.
    // One pixel is two reference units here.
    Canvas& canvas = ui::CreateCanvas(world(), "Canvas");
    ScrollRect& scroll =
        ui::CreateScrollView(world(), "List", canvas.transform(), {0, 0}, {600, 800}, 2000);
    RectTransform& content = *scroll.content;

    // Screen y grows upwards and a rect's y is its bottom edge, so the top is y plus height. It
    // reads 680 at rest and rises as the list is scrolled down.
    float ContentTopPx() {
        const Rect r = content.GetWorldRect();
        return r.y + r.height;
    }
};

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFinger) {
    scroll.inertia = false;
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4) << "starts at the top";
    Drag({270, 400}, {270, 600}, 10);  // 200 px up
    EXPECT_NEAR(ContentTopPx(), 680 + 200, 0.01);
    EXPECT_NEAR(content.anchoredPosition.y, 400, 0.01) << "in reference units";
    // 200 of the 600 px the content can travel.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - 200.0f / 600.0f, 1e-4);
    RunFrames(30);
    EXPECT_NEAR(ContentTopPx(), 880, 0.01) << "no inertia: it stays put";
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAfterRelease) {
    Drag({270, 300}, {270, 500}, 4);  // a quick flick
    const float atRelease = ContentTopPx();
    EXPECT_GT(scroll.velocity.y, 0);
    RunFrames(30);
    const float later = ContentTopPx();
    EXPECT_GT(later, atRelease + 10);
    // The speed is compared with exactly zero, so a decay that only creeps towards zero would
    // fail.
    RunFrames(300);
    EXPECT_EQ(scroll.velocity.y, 0) << "it comes to rest";
}

TEST_F(ScrollRectTest, ElasticEndGivesLessThanTheDragAndSpringsBack) {
    scroll.inertia = false;
    // The pointer is held by hand because Drag() would release it, and the stretch has to be
    // measured while the finger is still down.
    script.Hold({270, 600});
    RunFrames(1);
    script.Hold({270, 400});  // pulls the list down, its top 200 px past the view's top
    RunFrames(1);
    const float stretched = 680 - ContentTopPx();
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 200 * 0.5f) << "rubber band: far less than the finger moved";
    EXPECT_NEAR(stretched, ScrollRect::RubberDelta(200, 400), 0.01);
    script.Release();
    RunFrames(120);
    EXPECT_NEAR(ContentTopPx(), 680, 0.5) << "back at the top";
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll.SetVerticalNormalizedPosition(0);
    const Rect r = content.GetWorldRect();
    EXPECT_NEAR(r.y, 280, 0.01) << "bottom of the content at the bottom of the view";
    scroll.SetVerticalNormalizedPosition(0.5f);
    // The content's bottom travels from -320 px at position 1 to 280 px at position 0, so half way
    // is -20.
    EXPECT_NEAR(content.GetWorldRect().y, 280 - 300, 0.01);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-4);
}

TEST_F(ScrollRectTest, ButtonInsideDoesNotFireWhenTheListIsDragged) {
    Button& cell = ui::CreateButton(world(), "Cell", content.transform(), {0, -200}, {500, 150});
    // Anchored to the content's top edge, the offset of -200 counts down from that edge, and the
    // button travels with the content.
    cell.GetComponent<RectTransform>()->anchorMin = {0.5f, 1};
    cell.GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    ClickCounter clicks(cell);
    scroll.inertia = false;
    const Vec2 centre = cell.GetComponent<RectTransform>()->GetScreenCenter();
    Drag(centre, centre + Vec2{0, 60}, 3);
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_FALSE(cell.isPressed()) << "the drag took the pointer from the button";
    EXPECT_GT(ContentTopPx(), 680 + 50);

    script.ClickElement("Cell");
    RunFrames(3);
    EXPECT_EQ(clicks.clicks, 1) << "a plain tap still clicks";
}

TEST_F(ScrollRectTest, ContentOutsideTheViewportIsNotReachable) {
    Button& low = ui::CreateButton(world(), "Low", content.transform(), {0, -1800}, {500, 150});
    low.GetComponent<RectTransform>()->anchorMin = {0.5f, 1};
    low.GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    // 1800 units are 900 px, which puts the button near y -220 while the view ends at 280.
    // Scrolled to the bottom, the content's top is at 1280 and the button near 380, inside the
    // view.
    EXPECT_FALSE(ui.LocateElement("Low")) << "clipped below the viewport";
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_TRUE(ui.LocateElement("Low"));
}

}  // namespace
}  // namespace engine::test
