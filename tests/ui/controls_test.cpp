// Buttons, listeners, toggles and sliders driven by the pointer.

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Drives buttons, toggles and sliders with scripted pointer input and checks their state and the
// events they raise. The tests queue a click, hold or drag on the script and then run frames,
// because the controls react only as frames are processed. Listeners record calls in counters or
// lists, so both the number and the order of notifications can be compared. The event class behind
// these callbacks is also tested alone, without a world or a canvas.
class ControlsTest : public UiTest {
  protected:
    Canvas& canvas = ui::CreateCanvas(world(), "Canvas");
};

TEST(UiEventTest, ListenersRemovedAtRunTimeStopFiring) {
    UiEvent<int> event;
    std::vector<int> calls;
    // Each listener adds its own tens digit to the argument, so the recorded numbers show who was
    // called and in what order.
    const int a = event.AddListener([&](int v) { calls.push_back(10 + v); });
    // Declared before the listener is added because the lambda captures it by reference and reads
    // the id only when it fires, after the assignment has been made.
    int b = 0;
    b = event.AddListener([&](int v) {
        calls.push_back(20 + v);
        event.RemoveListener(b);  // removes itself while firing
    });
    const int c = event.AddListener([&](int v) { calls.push_back(30 + v); });
    event.Invoke(1);
    // The second listener removes itself during this call, yet the third must still get its turn.
    EXPECT_EQ(calls, (std::vector<int>{11, 21, 31}));

    calls.clear();
    EXPECT_TRUE(event.RemoveListener(a));
    EXPECT_FALSE(event.RemoveListener(a)) << "already gone";
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{32}));
    EXPECT_EQ(event.listenerCount(), 1);

    // A listener that removes a later one: that one is not called in the same firing.
    calls.clear();
    event.RemoveAllListeners();
    int later = 0;
    event.AddListener([&](int) { event.RemoveListener(later); });
    later = event.AddListener([&](int v) { calls.push_back(v); });
    // Every firing adds one more listener. Invoke(3) adds the first, which Invoke(4) calls to give
    // 104. The one added during Invoke(4) has not run yet, so there is a single entry.
    event.AddListener([&](int) { event.AddListener([&](int v) { calls.push_back(100 + v); }); });
    event.Invoke(3);
    EXPECT_TRUE(calls.empty()) << "removed before its turn; added ones wait for the next firing";
    event.Invoke(4);
    EXPECT_EQ(calls, (std::vector<int>{104}));
    (void)c;
}

TEST_F(ControlsTest, ButtonListenerRemovedAtRunTimeStopsFiring) {
    Button& button = ui::CreateButton(world(), "Play", canvas.transform(), {0, 0}, {300, 150});
    int first = 0, second = 0;
    const int id = button.onClick.AddListener([&] { ++first; });
    button.onClick.AddListener([&] { ++second; });
    script.ClickElement("Play");
    RunFrames(3);
    // Only the listener with this id goes. The second click therefore raises just the other
    // counter, which ends at 2 against 1.
    button.onClick.RemoveListener(id);
    script.ClickElement("Play");
    RunFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    button.onClick.RemoveAllListeners();
    script.ClickElement("Play");
    RunFrames(3);
    EXPECT_EQ(second, 2);
}

// A pilot holding the screen elsewhere (a joystick) must not swallow a click on a button: the
// click taps with a finger of its own and the held finger stays down.
TEST_F(ControlsTest, ClickLandsWhileAnotherFingerIsHeld) {
    Button& button = ui::CreateButton(world(), "Close", canvas.transform(), {0, 600}, {300, 150});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // The hold is repeated every frame to keep the finger down, and the click starts in the third
    // frame, leaving four frames for it to press and release.
    for (int frame = 0; frame < 6; ++frame) {
        script.Hold({100, 100});
        if (frame == 2) script.ClickElement("Close");
        RunFrames(1);
    }
    EXPECT_EQ(clicks, 1);
    const auto touches = engine.Get<InputSystem>()->touches();
    ASSERT_EQ(touches.size(), 1u);
    // Finger 0 is the held one, so the finger used for the click must be gone by now.
    EXPECT_EQ(touches[0].fingerId, 0);
}

TEST_F(ControlsTest, ButtonTintFollowsPressAndInteractable) {
    Button& button = ui::CreateButton(world(), "Play", canvas.transform(), {0, 0}, {300, 150});
    Image& image = *button.GetComponent<Image>();
    const UiNode* node = nullptr;
    // Rebuilds the layout and looks the node up again on each call, so the colour is worked out
    // against the current layout and not an earlier one.
    auto colour = [&] {
        ui.RebuildLayout();
        for (const UiNode& n : ui.layout().nodes()) {
            if (n.rect == image.rectTransform()) node = &n;
        }
        return image.FinalColor(*node);
    };
    EXPECT_EQ(colour(), button.normalColor);
    // The middle of the 540 x 960 screen, where the button sits.
    script.Hold({270, 480});
    RunFrames(1);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(colour(), button.pressedColor);
    script.Release();
    RunFrames(1);
    EXPECT_EQ(colour(), button.normalColor);
    // No frame is run after this, so the disabled colour has to follow from the flag directly.
    button.interactable = false;
    EXPECT_EQ(colour(), button.disabledColor);
}

TEST_F(ControlsTest, ToggleFlipsAndGroupKeepsOneOn) {
    GameObject& groupObject = ui::CreateElement(world(), "Group", canvas.transform()).gameObject();
    ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
    Toggle& a = ui::CreateToggle(world(), "A", canvas.transform(), {-300, 0}, {100, 100});
    Toggle& b = ui::CreateToggle(world(), "B", canvas.transform(), {300, 0}, {100, 100});
    std::vector<std::pair<char, bool>> changes;
    a.onValueChanged.AddListener([&](bool on) { changes.emplace_back('A', on); });
    b.onValueChanged.AddListener([&](bool on) { changes.emplace_back('B', on); });
    // The listeners are already attached, and the expected list starts with the first click, so
    // joining a group while off must not raise an event.
    a.SetGroup(&group);
    b.SetGroup(&group);

    script.ClickElement("A");
    RunFrames(3);
    EXPECT_TRUE(a.isOn());
    EXPECT_TRUE(a.checkmark()->enabled());
    EXPECT_FALSE(b.checkmark()->enabled());
    script.ClickElement("B");
    RunFrames(3);
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    script.ClickElement("B");  // the group does not let the last one go off
    RunFrames(3);
    EXPECT_TRUE(b.isOn());
    // When B is switched on, A's off event comes before B's on event. The repeated click on B adds
    // nothing, because its state does not change.
    EXPECT_EQ(changes,
              (std::vector<std::pair<char, bool>>{{'A', true}, {'A', false}, {'B', true}}));
    EXPECT_EQ(group.ActiveToggle(), &b);
}

// A slider 800x80 units at the centre: 400x40 px spanning x 70..470.
class SliderTest : public ControlsTest {
  protected:
    Slider& slider = ui::CreateSlider(world(), "Volume", canvas.transform(), {0, 0}, {800, 80});
    std::vector<float> values;
    SliderTest() {
        // The slider is a member with an initialiser, so it already exists when this constructor
        // body runs.
        slider.onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
};

TEST_F(SliderTest, DragAlongTheTrackSetsTheValue) {
    EXPECT_EQ(slider.minValue(), 0);
    EXPECT_EQ(slider.maxValue(), 100);
    // The track starts at 70 px and is 400 px wide: (170 - 70) / 400 = 25% and (370 - 70) / 400 =
    // 75%.
    Drag({170, 480}, {370, 480}, 10);  // from 25% to 75% of the track
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.front(), 25, 0.01) << "the press itself jumps to the finger";
    EXPECT_NEAR(slider.value(), 75, 0.01);
    EXPECT_NEAR(values.back(), 75, 0.01);
    // Strictly rising values mean that a frame in which the finger has not moved raises no
    // repeated notification.
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_GT(values[i], values[i - 1]);
    // The fill and the handle follow the value.
    EXPECT_NEAR(slider.fillRect->anchorMax.x, 0.75f, 1e-4);
    EXPECT_NEAR(slider.handleRect->GetScreenCenter().x, 370, 0.01);
}

TEST_F(SliderTest, ValueIsClampedAndRoundedAndQuietWhenAsked) {
    slider.SetWholeNumbers(true);
    // The track ends at 470 px, so the finger's 600 would be 132% without clamping.
    Drag({100, 480}, {600, 480}, 5);  // past the right end
    EXPECT_EQ(slider.value(), 100);
    values.clear();
    slider.SetValue(33.4f);
    EXPECT_EQ(slider.value(), 33);
    slider.SetValueWithoutNotify(50);
    // Only the rounded 33 is recorded, so SetValueWithoutNotify(50) changed the value silently.
    EXPECT_EQ(values, std::vector<float>{33});
    slider.SetRange(0, 10);  // the value is clamped into the new range
    EXPECT_EQ(slider.value(), 10);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresTheFinger) {
    slider.interactable = false;
    Drag({170, 480}, {370, 480}, 10);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(slider.value(), 0);
}

}  // namespace
}  // namespace engine::test
