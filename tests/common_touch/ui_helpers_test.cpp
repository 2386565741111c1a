/*
 * Checks the UI helpers on a live canvas: button bindings, text formats, sizes taken from sprites,
 * world-to-canvas positions, the particle stop callback and the frame-rate display. The widget
 * tests call a helper and read back the widget's fields, and button clicks go through real press
 * and release frames. The particle tests let an effect run out and then ask references taken
 * beforehand which objects are still alive. ShowFPS::instance is static and outlives a test's
 * engine, so it is reset after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/ui_helpers.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/texture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_factory.h"
#include "tests/common_touch/touch_fixture.h"

namespace game::test {
namespace {

namespace ui = engine::ui;
using engine::Vec2;

class UiHelpersTest : public TouchTest {
  protected:
    void SetUp() override { canvas = &ui::CreateCanvas(world(), "Canvas"); }
    void TearDown() override { ShowFPS::instance.Reset(); }

    // A real click through the event system at the element's centre.
    void Click(engine::Behaviour& element) {
        Frame();  // laid out
        // Read only after the layout frame, since the rectangle's place on the screen depends on
        // it. Press and release then take a frame each, so one click costs three frames.
        const Vec2 at = GetRectTransform(element)->GetScreenCenter();
        Down(at);
        Up(at);
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(UiHelpersTest, SetActionRebindsWithoutStackingAndKeepsOtherListeners) {
    engine::Button& button =
        ui::CreateButton(world(), "Btn", canvas->transform(), {0, 0}, {300, 200});
    int first = 0, second = 0, other = 0;
    button.onClick.AddListener([&] { ++other; });
    // SetAction replaces only what an earlier SetAction bound. If it simply added a listener,
    // first would be 2 after one click; if it cleared the whole list, other would stay at 0.
    SetAction(button, [&] { ++first; });
    SetAction(button, [&] { ++first; });  // the same binding again: still one call per click
    Click(button);
    EXPECT_EQ(first, 1);
    SetAction(button, [&] { ++second; });
    Click(button);
    EXPECT_EQ(first, 1) << "the earlier bound action is gone";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(other, 2) << "a listener added another way is kept";

    std::vector<int> values;
    // The value is bound here and handed to the action at the click. This form replaces the
    // binding made without a value too, which is why second stays at 1.
    SetAction(button, 4, [&](int v) { values.push_back(v); });
    Click(button);
    EXPECT_EQ(values, std::vector<int>{4});
    EXPECT_EQ(second, 1);
}

TEST_F(UiHelpersTest, SetTextFormatUsesCompositeFormatsAndKeepsTheTextOnABadOne) {
    engine::Text& text = ui::CreateText(world(), "Label", canvas->transform(), "start");
    SetTextFormat(text, "{0} of {1}", 3, 5);
    EXPECT_EQ(text.text, "3 of 5");
    SetTextFormat(text, "TOP #{0}", 12);
    EXPECT_EQ(text.text, "TOP #12");
    // {1} has no argument, so the whole format is given up and the label keeps its last good text
    // instead of a half-filled one.
    SetTextFormat(text, "{0} and {1}", 1);  // a missing argument
    EXPECT_EQ(text.text, "TOP #12");
    EXPECT_EQ(GetRectTransform(text), text.GetComponent<engine::RectTransform>())
        << "found before the text wakes or after";
}

TEST_F(UiHelpersTest, SizeFollowsTheSpriteAspect) {
    struct Case {
        int spriteW, spriteH;
        bool byWidth;
        float given;
        Vec2 expected;
    };
    // The side not given follows from the sprite's proportions: 300 wide at 200x100 gives 300 x
    // 100 / 200 = 150 high, 300 high gives 600 wide, and 100 wide at 64x256 gives 400 high.
    const Case cases[] = {
        {200, 100, true, 300, {300, 150}},
        {200, 100, false, 300, {600, 300}},
        {64, 256, true, 100, {100, 400}},
    };
    for (const Case& c : cases) {
        engine::Image& image =
            ui::CreateImage(world(), "Pic", canvas->transform(), {0, 0}, {10, 10});
        image.sprite = std::make_shared<engine::Texture>(c.spriteW, c.spriteH);
        if (c.byWidth) {
            SetSizeFollowWidth(image, c.given);
        } else {
            SetSizeFollowHeight(image, c.given);
        }
        const Vec2 size = GetRectTransform(image)->sizeDelta;
        EXPECT_FLOAT_EQ(size.x, c.expected.x);
        EXPECT_FLOAT_EQ(size.y, c.expected.y);
    }
    engine::Image& bare = ui::CreateImage(world(), "Bare", canvas->transform(), {0, 0}, {10, 20});
    SetSizeFollowWidth(bare, 500);
    EXPECT_EQ(GetRectTransform(bare)->sizeDelta, Vec2(10, 20)) << "no sprite: left alone";
}

TEST_F(UiHelpersTest, WorldToCanvasCentresOnTheCanvas) {
    // Has to come before the camera is created, because the zero result is the answer for a world
    // without one.
    EXPECT_EQ(WorldToCanvas(*canvas, {0, 0, 10}), Vec2(0, 0)) << "no camera: logged, zero";
    engine::GameObject& cam = world().CreateObject("Main Camera");
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 60;
    const float z = 10;
    // The field of view is vertical, so half of 60 degrees gives the half height: 10 x tan 30 =
    // 5.77. The 540:960 screen shape then makes the half width about 3.25, and a point at both
    // limits lies exactly in the corner of the view.
    const float halfHeight = z * std::tan(30.0f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    // 540x960 against the 1080x1920 reference: the canvas is 1080x1920 units.
    const Vec2 centre = WorldToCanvas(*canvas, {0, 0, z});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    const Vec2 corner = WorldToCanvas(*canvas, {halfWidth, halfHeight, z}, &camera);
    EXPECT_NEAR(corner.x, 540, 0.5);
    EXPECT_NEAR(corner.y, 960, 0.5);
    // Half way to the left edge and right at the bottom, so half of -540 and the full -960. The
    // camera is left out here, so the helper has to find it itself.
    const Vec2 lowLeft = WorldToCanvas(*canvas, {-halfWidth / 2, -halfHeight, z});
    EXPECT_NEAR(lowLeft.x, -270, 0.5);
    EXPECT_NEAR(lowLeft.y, -960, 0.5);
}

class ParticleCallbackTest : public UiHelpersTest {
  protected:
    // The three particles come out in one burst and live 0.2 s, and the effect lasts 0.1 s, so it
    // is over long before the 90 frames (one second) the tests run. Looping must be off, or it
    // would not stop by itself.
    engine::ParticleSystem& Burst(engine::GameObject& o) {
        auto& p = o.AddComponent<engine::ParticleSystem>();
        p.loop = false;
        p.duration = 0.1f;
        p.emissionRate = 0;
        p.burstCount = 3;
        p.startLifetime = 0.2f;
        return p;
    }
};

TEST_F(ParticleCallbackTest, AStoppedEffectRunsTheCallbackAndReleasesItsRoot) {
    struct Case {
        const char* name;
        bool keep;
        bool useParentAsRoot;
    };
    const Case cases[] = {{"released", false, false},
                          {"kept when asked", true, false},
                          {"releases the chosen root", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& parent = world().CreateObject("Parent");
        engine::GameObject& fx = world().CreateObject("Fx", &parent.transform());
        int stopped = 0;
        int earlier = 0;
        engine::ParticleSystem& p = Burst(fx);
        // Set before the callback component is added, so that component has to chain to this
        // handler and not overwrite it.
        p.onStopped = [&] { ++earlier; };
        auto& callback = fx.AddComponent<ParticleSystemCallback>();
        callback.SetCallback([&] { ++stopped; });
        callback.IsDontDespawnOnDone = c.keep;
        if (c.useParentAsRoot) callback.rootObject = engine::Ref<engine::GameObject>(parent);
        // Taken while both objects exist. After the frames, the plain references to fx, p and
        // callback may point at destroyed objects, so only these are asked.
        const engine::Ref<engine::GameObject> fxRef(fx), parentRef(parent);
        Frames(90);  // a second: well past the burst's life
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(earlier, 1) << "the effect's own stop callback still runs";
        EXPECT_EQ(bool(fxRef), c.keep);
        // Only the chosen root is released directly. In the third case that is the parent, and fx
        // goes with it as its child.
        EXPECT_EQ(bool(parentRef), !c.useParentAsRoot);
        if (parentRef) world().DestroyImmediate(*parentRef);
    }
}

TEST_F(ParticleCallbackTest, ACallbackAddedBeforeTheEffectStillHearsItStop) {
    engine::GameObject& fx = world().CreateObject("Fx");
    int stopped = 0;
    // No particle system exists yet, so the component cannot hook onto it here and has to find it
    // later. SetRootObject without an argument leaves the effect's own object as the one to
    // release.
    fx.AddComponent<ParticleSystemCallback>().SetCallback([&] { ++stopped; }).SetRootObject();
    Burst(fx);
    const engine::Ref<engine::GameObject> fxRef(fx);
    Frames(90);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(fxRef);
}

TEST_F(UiHelpersTest, ShowFpsKeepsOneSmoothsTheFrameTimeAndSurvivesSceneLoads) {
    engine.scenes().Register("Next", [](engine::World&) {});
    ShowFPS& fps = ShowFPS::Create(world());
    ShowFPS::Create(world());  // a second one removes itself
    Frame();
    EXPECT_EQ(world().FindObjectsOfType<ShowFPS>().size(), 1u);
    EXPECT_EQ(ShowFPS::instance.Get(), &fps);
    // The smoothed time starts at 0 and closes a tenth of the gap each frame, so after one frame
    // it is 0.1 / 90, about 0.0011 s.
    EXPECT_NEAR(fps._deltaTime, 0.1f * float(kFrame), 1e-6) << "a tenth of the way each frame";
    // 2 x 960 / 60 = 32 screen pixels, divided by the canvas scale of 540 / 1080 = 0.5, gives a
    // font size of 64 canvas units.
    EXPECT_FLOAT_EQ(fps.label->fontSize, float(2 * 960 / 60) / 0.5f);
    EXPECT_NE(fps.deviceLabel->text.find("processorCount: "), std::string::npos);

    // After this many frames the remaining gap, 0.9 to the power 301, is negligible, so msec has
    // settled at about 11.11.
    Frames(300);
    EXPECT_NEAR(fps.msec, 1000.0 * kFrame, 0.05);
    EXPECT_EQ(fps.label->text, ShowFPS::FrameText(fps.msec, fps.fps));
    EXPECT_EQ(ShowFPS::FrameText(11.111f, 90.0f), "11.1 ms (90 fps)");

    ASSERT_TRUE(engine.LoadSceneNow("Next"));
    Frame();
    EXPECT_EQ(ShowFPS::instance.Get(), &fps) << "kept across the scene load";
}

}  // namespace
}  // namespace game::test
