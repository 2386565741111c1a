// The UI drawn for real through the renderer's overlay painter, into an EGL surfaceless
// framebuffer: what is on top, group alpha and clipping show in the pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Renders UI scenes through a real renderer into an offscreen framebuffer and checks single
// pixels, so stacking, fading, clipping and the look of controls are tested as drawn. Each test
// sets the screen size, starts the context, builds an engine with renderer, camera and UI system,
// runs one frame and finishes it before reading back. At 540x960 the canvas scale is 0.5, which
// turns the sizes in units into the pixel spans the checks use. Colours are compared by red, green
// and blue within a tolerance; alpha is ignored.
bool Near(Vec4 a, Vec4 b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(OffscreenUi, PainterDrawsCanvasesInOrderWithAlphaAndClips) {
    Screen::Set(540, 960);
    OffscreenContext context(540, 960);
    ASSERT_TRUE(context.ok()) << "EGL surfaceless did not start: " << context.error();
    {
        // The context is made first and outlives this block, so the renderer is torn down while
        // the context it draws with still exists.
        Engine engine;
        Renderer& renderer = engine.Emplace<Renderer>(
            engine, RenderTarget{context.framebuffer(), 540, 960, {0, 0, 540, 960}});
        ASSERT_TRUE(renderer.valid());
        GameObject& cam = engine.world().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        // Black makes the later checks simple: half-covered white reads as 0.5, and a spot where
        // nothing was drawn reads as 0.
        cam.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
        UiSystem::Install(engine);
        World& world = engine.world();

        Canvas& popup = ui::CreateCanvas(world, "Popup", 10);
        Canvas& base = ui::CreateCanvas(world, "Base", 0);  // made later, drawn below
        ui::CreateImage(world, "Red", base.transform(), {0, 0}, {400, 400}, {1, 0, 0, 1});
        ui::CreateImage(world, "Blue", popup.transform(), {100, 0}, {400, 400}, {0, 0, 1, 1});
        Image& faded =
            ui::CreateImage(world, "Faded", base.transform(), {0, -600}, {400, 200}, {1, 1, 1, 1});
        // The image's own colour is fully opaque, so the grey read back can only come from the
        // group.
        faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
        Image& frame =
            ui::CreateImage(world, "Frame", base.transform(), {0, 600}, {200, 200}, {0, 1, 0, 1});
        frame.gameObject().AddComponent<Mask>();
        ui::CreateImage(world, "Wide", frame.transform(), {0, 0}, {800, 100}, {1, 1, 0, 1});

        engine.Frame(1.0 / 90.0);
        context.Finish();
        // Setting the variable keeps a picture to look at; the checks run the same either way.
        if (const char* dir = std::getenv("SD_UI_SHOT_DIR")) {
            context.WritePng(std::string(dir) + "/offscreen_ui.png");
        }
        // Red spans x 170..370 and Blue 220..420 around y 480: Blue's canvas is on top.
        EXPECT_TRUE(Near(context.ReadPixel(180, 480), {1, 0, 0, 1}));
        // x 300 lies in both squares, while x 180 is left of Blue's edge at 220 and shows that Red
        // was drawn at all.
        EXPECT_TRUE(Near(context.ReadPixel(300, 480), {0, 0, 1, 1}));
        // Half-transparent white over black.
        EXPECT_TRUE(Near(context.ReadPixel(270, 180), {0.5f, 0.5f, 0.5f, 1}, 0.06f));
        // The wide yellow bar shows only inside its 100 px green frame (x 220..320).
        EXPECT_TRUE(Near(context.ReadPixel(270, 780), {1, 1, 0, 1}));
        // The bar is 50 px high, y 755..805, so at y 820 the frame's own green shows: the mask's
        // image is drawn as well as clipping its child.
        EXPECT_TRUE(Near(context.ReadPixel(270, 820), {0, 1, 0, 1}));
        // Unclipped, the bar would span x 70..470 and cover this point.
        EXPECT_TRUE(Near(context.ReadPixel(150, 780), {0, 0, 0, 1}));
        EXPECT_GT(renderer.stats().overlayDrawCalls, 0);
    }
}

TEST(OffscreenUi, ControlsDrawWithTheirLabels) {
    Screen::Set(540, 960);
    OffscreenContext context(540, 960);
    ASSERT_TRUE(context.ok()) << "EGL surfaceless did not start: " << context.error();
    {
        Engine engine;
        engine.Emplace<Renderer>(engine,
                                 RenderTarget{context.framebuffer(), 540, 960, {0, 0, 540, 960}});
        GameObject& cam = engine.world().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        // Its red of 0.2 would count as dark in the label scan below, so that scan needs its light
        // count too: a button that was not drawn would pass the dark check alone.
        cam.AddComponent<Camera>().backgroundColor = {0.2f, 0.2f, 0.3f, 1};
        UiSystem::Install(engine);
        World& world = engine.world();
        Canvas& canvas = ui::CreateCanvas(world, "Canvas");
        ui::CreateButton(world, "Play", canvas.transform(), {0, 500}, {600, 200}, "PLAY")
            .gameObject()
            .GetComponentInChildren<Text>()
            ->fontSize = 90;
        Slider& slider = ui::CreateSlider(world, "Volume", canvas.transform(), {0, 150}, {800, 80});
        slider.SetValue(60);
        ui::CreateToggle(world, "Sound", canvas.transform(), {0, -100}, {120, 120}).SetIsOn(true);
        ScrollRect& list =
            ui::CreateScrollView(world, "List", canvas.transform(), {0, -550}, {700, 500}, 1400);
        // Rows are 200 units high and 230 apart. The first begins 20 below the content's top and
        // the sixth ends at 1370, inside the 1400 of content; the 500-unit view shows two rows and
        // the top edge of the third.
        for (int i = 0; i < 6; ++i) {
            Button& cell =
                ui::CreateButton(world, "Cell", list.content->transform(), {0, -120 - 230.0f * i},
                                 {600, 200}, "Row " + std::to_string(i + 1));
            // Anchored to the content's top centre, so the negative y given at creation counts
            // down from the top.
            cell.GetComponent<RectTransform>()->anchorMin = {0.5f, 1};
            cell.GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
        }
        engine.Frame(1.0 / 90.0);
        context.Finish();
        if (const char* dir = std::getenv("SD_UI_SHOT_DIR")) {
            context.WritePng(std::string(dir) + "/offscreen_controls.png");
        }
        // The button spans 120..420 x 680..780 px: its white face shows dark label pixels.
        int dark = 0, light = 0;
        // A scan along the button's middle, 10 px in from either end, taking 140 samples. Values
        // from 0.5 to 0.9, such as soft glyph edges, count as neither, and the loose limits below
        // do not depend on exact letter shapes.
        for (int x = 130; x < 410; x += 2) {
            const Vec4 p = context.ReadPixel(x, 730);
            if (p.r < 0.5f) ++dark;
            if (p.r > 0.9f) ++light;
        }
        EXPECT_GT(dark, 5) << "the label is drawn";
        EXPECT_GT(light, 50) << "on the button's face";
        // The slider fill reaches 60% of its 400 px track from x 70.
        EXPECT_TRUE(Near(context.ReadPixel(70 + 200, 555), {0.2f, 0.7f, 1, 1}));
        // The fill ends at 70 + 240 = 310 px, so the samples at 270 and 370 fall on either side of
        // it.
        EXPECT_TRUE(Near(context.ReadPixel(70 + 300, 555), {0.3f, 0.3f, 0.3f, 1}));
    }
}

}  // namespace
}  // namespace engine::test
