// The slider and its handles, and the bouncing panel.

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/ui/ui_fixture.h"
#include "ui/base_panel.h"
#include "ui/my_slider.h"

namespace game {
namespace {

// GoogleTest builds a new fixture for each test, so the canvas pointer starts out null every time
// and no element carries over from one test to the next.
class SliderPanelTest : public engine::test::UiTest {
  protected:
    engine::RectTransform& Element(const char* name) {
        // Made on the first call only, so a test's elements share one parent and their local
        // positions are in the same space.
        if (canvas == nullptr) canvas = &engine::ui::CreateCanvas(world(), "C");
        return engine::ui::CreateElement(world(), name, canvas->transform(), {0, 0}, {100, 100});
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(SliderPanelTest, TheValueFillsTheBarAndTurnsTheDial) {
    engine::RectTransform& bar = Element("Bar");
    engine::Image& fill = bar.gameObject().AddComponent<engine::Image>();
    MySlider& slider = bar.gameObject().AddComponent<MySlider>();
    slider.imgFill = engine::Ref<engine::Image>(fill);
    engine::RectTransform& dial = Element("Dial");
    SliderHandlePiggy& handle = dial.gameObject().AddComponent<SliderHandlePiggy>();
    handle.handle_ = engine::Ref<engine::GameObject>(dial.gameObject());
    slider.handle = engine::Ref<BaseSliderHandle>(handle);
    int changes = 0;
    slider.onValueChanged = [&changes] { ++changes; };
    struct Case {
        float max, value, fill, angle;
    };
    // The expected angle is -186 times the fill: 50 of 200 fills 0.25 and turns the dial to -46.5.
    // The last case has a maximum of 0 and must give an empty bar, not the result of a division by
    // zero.
    for (const Case c : {Case{1, 0, 0, 0}, Case{1, 0.5f, 0.5f, -93}, Case{200, 50, 0.25f, -46.5f},
                         Case{0, 3, 0, 0}}) {
        slider.maxValue = c.max;
        slider.SetValue(c.value);
        EXPECT_FLOAT_EQ(slider.Fill(), c.fill) << c.value << " of " << c.max;
        EXPECT_FLOAT_EQ(fill.fillAmount, c.fill);
        float z = dial.transform().localEulerAngles().z;
        // An angle may come back in the 0 to 360 range, where -93 reads as 267; this brings it
        // back to the signed form used in the table.
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, c.angle, 1e-2f) << c.value << " of " << c.max;
    }
    // One notification per SetValue call, the one with a zero maximum included.
    EXPECT_EQ(changes, 4);
}

TEST_F(SliderPanelTest, TheBackgroundHandleFollowsItsTrack) {
    engine::RectTransform& knob = Element("Knob");
    SliderHandleBackground& handle = knob.gameObject().AddComponent<SliderHandleBackground>();
    handle.handle_ = engine::Ref<engine::GameObject>(knob.gameObject());
    handle.paths = {engine::Vec2{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    struct Case {
        float fill, x, y;
    };
    // The four points act as a cubic Bezier's control points. At 0.5 their weights are 1/8, 3/8,
    // 3/8 and 1/8, so x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75.
    for (const Case c : {Case{0, 0, 0}, Case{0.5f, 50, 75}, Case{1, 100, 0}}) {
        handle.onValueChanged(c.fill);
        EXPECT_NEAR(knob.transform().localPosition().x, c.x, 1e-3f) << c.fill;
        EXPECT_NEAR(knob.transform().localPosition().y, c.y, 1e-3f) << c.fill;
    }
    handle.onValueChanged(0.0f);
    // The track starts straight up and bends right: the handle looks up and a little right.
    EXPECT_GT(knob.transform().localEulerAngles().z, 70.0f);
    // The tangent at the very start is exactly 90 degrees, so this strict bound needs a direction
    // taken towards a point further along the track.
    EXPECT_LT(knob.transform().localEulerAngles().z, 90.0f);
}

TEST_F(SliderPanelTest, ThePanelBouncesInAndOut) {
    engine::RectTransform& box = Element("Box");
    BasePanel& panel = box.gameObject().AddComponent<BasePanel>();
    panel.Panel = engine::Ref<engine::RectTransform>(box);
    panel.onVisible();
    RunFrames(1);
    EXPECT_LT(box.anchoredPosition.y, -300.0f) << "it starts from below";
    EXPECT_LT(box.transform().localScale().x, 0.2f);
    // Forty frames have to outlast the whole entrance; a longer animation needs a larger count
    // here and below.
    RunFrames(40);
    EXPECT_NEAR(box.anchoredPosition.y, 0.0f, 0.01f);
    EXPECT_NEAR(box.transform().localScale().x, 1.0f, 1e-3f);

    int completed = 0;
    panel.onInvisible([&completed] { ++completed; });
    RunFrames(40);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(box.anchoredPosition.y, -600.0f, 0.01f);
    EXPECT_NEAR(box.transform().localScale().x, 0.0f, 1e-3f);

    // The exit left the box at -600 with zero scale, so both checks below depend on the reset.
    panel.ResetPanelAnchored();
    EXPECT_EQ(box.anchoredPosition, (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(box.transform().localScale().y, 1.0f);
}

}  // namespace
}  // namespace game
