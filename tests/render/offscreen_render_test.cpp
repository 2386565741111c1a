// Renders small known scenes into an EGL surfaceless framebuffer and checks pixels where the
// camera says things land.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/render/text3d.h"
#include "platform/render/text_layout.h"
#include "platform/render/texture.h"

namespace engine::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
const Vec4 kBackground{0.1f, 0.1f, 0.1f, 1.0f};

bool Near(Vec4 a, Vec4 b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class OffscreenRenderTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(kWidth, kHeight, {0, 0, float(kWidth), float(kHeight)}); }

    void Open(int fbWidth, int fbHeight, Rect viewport) {
        engine.reset();
        context.reset();
        Screen::Set(kWidth, kHeight);
        context = std::make_unique<OffscreenContext>(fbWidth, fbHeight);
        ASSERT_TRUE(context->ok())
            << "cannot render offscreen: EGL surfaceless (Mesa) did not start: "
            << context->error();
        engine = std::make_unique<Engine>();
        renderer = &engine->Emplace<Renderer>(
            *engine, RenderTarget{context->framebuffer(), fbWidth, fbHeight, viewport});
        ASSERT_TRUE(renderer->valid());
        GameObject& camObject = engine->world().CreateObject("Main Camera");
        camObject.SetTag("MainCamera");
        camObject.transform().SetPosition({0, 1, -10});
        camera = &camObject.AddComponent<Camera>();
        camera->backgroundColor = kBackground;
    }

    void TearDown() override {
        engine.reset();  // before the context: the renderer frees its GL objects
        context.reset();
    }

    MeshRenderer& Add(PrimitiveType type, Vec3 position, Vec4 color, bool unlit = false) {
        GameObject& go = engine->world().CreateObject("Shape");
        go.transform().SetPosition(position);
        auto& mr = go.AddComponent<MeshRenderer>(Mesh::Primitive(type));
        mr.material().color = color;
        mr.material().unlit = unlit;
        return mr;
    }

    void Draw() {
        engine->Frame(1.0 / 90.0);
        context->Finish();
    }
    Vec4 PixelAt(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return context->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Vec4 PixelAt(Vec2 screen) const {
        return context->ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(OffscreenRenderTest, BoxesLandWhereTheCameraProjectsThem) {
    GameObject& sun = engine->world().CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<DirectionalLight>();
    camera->transform().SetPosition({0, 3, -10});
    camera->transform().SetEulerAngles({12, 0, 0});
    Add(PrimitiveType::Plane, {0, 0, 0}, {0.4f, 0.6f, 0.3f, 1})
        .transform()
        .SetLocalScale({3, 1, 3});
    MeshRenderer& red = Add(PrimitiveType::Box, {2, 1, 0}, {1, 0, 0, 1});
    red.transform().SetLocalEulerAngles({0, 30, 0});
    Add(PrimitiveType::Sphere, {-2, 2, 3}, {0, 0.3f, 1, 1});
    Add(PrimitiveType::Capsule, {0, 1, 4}, {1, 0.8f, 0.2f, 1}).SetOutline(true, 1);
    Draw();
    context->WritePng(::testing::TempDir() + "render_scene.png");

    const Vec4 redPixel = PixelAt(Vec3{2, 1, 0});
    EXPECT_GT(redPixel.r, 0.4f);
    EXPECT_LT(redPixel.g, 0.15f);
    EXPECT_LT(redPixel.b, 0.15f);
    const Vec4 bluePixel = PixelAt(Vec3{-2, 2, 3});
    EXPECT_GT(bluePixel.b, 0.4f);
    EXPECT_LT(bluePixel.r, 0.15f);
    // Sky above everything is the background; the ground below the horizon is not.
    EXPECT_TRUE(Near(PixelAt(Vec2{20, 940}), kBackground));
    EXPECT_FALSE(Near(PixelAt(Vec2{270, 150}), kBackground));
    EXPECT_GT(renderer->stats().meshInstances, 3);
    // The red box is to the right of the picture's centre, as +x is right.
    EXPECT_GT(camera->WorldToScreenPoint({2, 1, 0}).x, kWidth * 0.5f);
}

TEST_F(OffscreenRenderTest, ObjectsOutsideTheViewAreNotDrawn) {
    // Spheres of radius 0.5 centred on each edge of the view 10 units ahead (half visible),
    // then spheres 2 units beyond each edge (clear of it even by their bounding box's sphere)
    // and one behind the camera.
    const float halfHeight = 10.0f * std::tan(glm::radians(camera->fieldOfView * 0.5f));
    const float halfWidth = halfHeight * camera->aspect();
    const Vec3 onEdges[] = {
        {halfWidth, 1, 0}, {-halfWidth, 1, 0}, {0, 1 + halfHeight, 0}, {0, 1 - halfHeight, 0}};
    const Vec3 outside[] = {{halfWidth + 2, 1, 0},
                            {-halfWidth - 2, 1, 0},
                            {0, 1 + halfHeight + 2, 0},
                            {0, 1 - halfHeight - 2, 0},
                            {0, 1, -20}};
    for (const Vec3 p : onEdges)
        Add(PrimitiveType::Sphere, p, {1, 1, 1, 1});
    for (const Vec3 p : outside)
        Add(PrimitiveType::Sphere, p, {1, 1, 1, 1});
    Draw();
    EXPECT_EQ(renderer->stats().meshInstances, 4);
}

TEST_F(OffscreenRenderTest, DynamicMeshEditsShowInTheNextFrame) {
    auto mesh = std::make_shared<Mesh>();
    mesh->MarkDynamic();
    const auto square = [&](float x) {
        const Vec3 v[4] = {{x - 1, 0, 0}, {x - 1, 2, 0}, {x + 1, 2, 0}, {x + 1, 0, 0}};
        mesh->SetVertices(v);
        mesh->RecalculateBounds();
    };
    square(-2.5f);
    mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    GameObject& go = engine->world().CreateObject("Dynamic");
    auto& mr = go.AddComponent<MeshRenderer>(mesh);
    mr.material().color = {0, 1, 0, 1};
    mr.material().unlit = true;

    Draw();
    EXPECT_TRUE(Near(PixelAt(Vec3{-2.5f, 1, 0}), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(Vec3{2.5f, 1, 0}), kBackground));
    square(2.5f);
    Draw();
    EXPECT_TRUE(Near(PixelAt(Vec3{-2.5f, 1, 0}), kBackground));
    EXPECT_TRUE(Near(PixelAt(Vec3{2.5f, 1, 0}), {0, 1, 0, 1}));
}

TEST_F(OffscreenRenderTest, OutlineRingsTheSilhouetteOnly) {
    MeshRenderer& box = Add(PrimitiveType::Box, {0, 1, 0}, {0.5f, 0.5f, 0.5f, 1}, true);
    // Just right of the front face's right edge (the face nearest the camera).
    const Vec3 edge = camera->WorldToScreenPoint({0.5f, 1, -0.5f});
    const Vec2 beside{edge.x + 2.0f, edge.y};
    const Vec2 far{edge.x + 12.0f, edge.y};
    Draw();
    EXPECT_TRUE(Near(PixelAt(beside), kBackground));

    box.SetOutline(true, 2);  // yellow
    box.outlineWidth = 5.0f;
    Draw();
    const Vec4 yellow = MeshRenderer::OutlineColor(2);
    EXPECT_TRUE(Near(PixelAt(beside), yellow)) << PixelAt(beside).r << "," << PixelAt(beside).g;
    EXPECT_TRUE(Near(PixelAt(far), kBackground));
    EXPECT_TRUE(Near(PixelAt(Vec3{0, 1, -0.5f}), {0.5f, 0.5f, 0.5f, 1})) << "box itself kept";
}

TEST_F(OffscreenRenderTest, TransparentSurfacesBlendOverOpaqueOnes) {
    Add(PrimitiveType::Box, {0, 1, 0}, {1, 0, 0, 1}, true);
    MeshRenderer& glass = Add(PrimitiveType::Quad, {0, 1, -2}, {0, 0, 1, 0.5f}, true);
    glass.transform().SetLocalScale({3, 3, 1});
    Draw();
    const Vec4 mixed = PixelAt(Vec3{0, 1, -2});
    EXPECT_NEAR(mixed.r, 0.5f, 0.05f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.05f);
    // Beside the box only the glass over the background.
    const Vec4 overSky = PixelAt(Vec3{1.2f, 1, -2});
    EXPECT_NEAR(overSky.b, 0.55f, 0.05f);
    EXPECT_NEAR(overSky.r, 0.05f, 0.05f);
}

TEST_F(OffscreenRenderTest, OverlayPaintersRunInOrderAndClip) {
    const int green = renderer->AddOverlayPainter(10, [](Draw2D& d) {
        d.PushClip({0, 0, kWidth / 2.0f, float(kHeight)});
        d.Quad({0, 0, float(kWidth), float(kHeight)}, {0, 1, 0, 1});
        d.PopClip();
    });
    renderer->AddOverlayPainter(0, [](Draw2D& d) {
        d.Quad({0, 0, float(kWidth), float(kHeight)}, {1, 0, 0, 1});
    });
    Draw();
    EXPECT_TRUE(Near(PixelAt(Vec2{100, 500}), {0, 1, 0, 1})) << "later order paints on top";
    EXPECT_TRUE(Near(PixelAt(Vec2{400, 500}), {1, 0, 0, 1})) << "clipped away";
    renderer->RemoveOverlayPainter(green);
    Draw();
    EXPECT_TRUE(Near(PixelAt(Vec2{100, 500}), {1, 0, 0, 1}));
    EXPECT_LE(renderer->stats().overlayDrawCalls, 1);
}

// An opaque, untextured rectangle over the whole screen hides the stage: the 3D pass is skipped
// and what the overlay painted before it is dropped. Anything that leaves a pixel of the stage
// showing keeps it.
TEST_F(OffscreenRenderTest, AnOpaqueScreenWideCoverSkipsTheStageUnderIt) {
    const auto picture = Texture::Solid({1, 1, 1, 1});
    struct Case {
        const char* name;
        Rect cover;
        Vec4 color;
        bool textured;
        bool clippedLow;  // the cover clipped to the screen's lower part, below the box
        bool stageDrawn;
        Vec4 boxSeen;  // the pixel where the red box is
    };
    const float w = float(kWidth), h = float(kHeight);
    const Vec4 blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    const Case cases[] = {
        {"covered", {0, 0, w, h}, blue, false, false, false, blue},
        {"covered with room to spare", {-20, -20, w + 40, h + 40}, blue, false, false, false, blue},
        {"partly covered", {0, 0, w, h * 0.4f}, blue, false, false, true, red},
        {"translucent cover",
         {0, 0, w, h},
         {0, 0, 1, 0.5f},
         false,
         false,
         true,
         {0.5f, 0, 0.5f, 1}},
        {"textured cover", {0, 0, w, h}, blue, true, false, true, blue},
        {"cover clipped below the box", {0, 0, w, h}, blue, false, true, true, red},
    };
    Add(PrimitiveType::Box, {0, 1, 0}, red, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int painter = renderer->AddOverlayPainter(0, [&](Draw2D& d) {
            d.Quad({0, h - 40, 40, 40}, {0, 1, 0, 1});  // painted first, under any cover
            if (c.clippedLow) d.PushClip({0, 0, w, h * 0.4f});
            d.Quad(c.cover, c.color, c.textured ? picture.get() : nullptr);
            if (c.clippedLow) d.PopClip();
        });
        Draw();
        EXPECT_EQ(renderer->stats().meshInstances > 0, c.stageDrawn);
        EXPECT_TRUE(Near(PixelAt(Vec3{0, 1, 0}), c.boxSeen, 0.05f));
        if (!c.stageDrawn) {
            EXPECT_TRUE(Near(PixelAt(Vec2{20, h - 20}), c.color)) << "the corner is hidden";
            EXPECT_EQ(renderer->stats().overlayDrawCalls, 1) << "what is hidden is not drawn";
        }
        renderer->RemoveOverlayPainter(painter);
    }
}

// A translucent black backdrop over the whole screen is not blended over it: the stage and what
// the overlay painted before it are darkened as they are drawn. The picture must be the one
// blending it would make, for opaque and blended surfaces, in 3D and in the overlay alike. A
// coloured one is folded only when nothing was painted before it; one that leaves part of the
// screen is drawn as it is.
TEST_F(OffscreenRenderTest, AScreenWideBlackBackdropDarkensWhatIsUnderIt) {
    struct Case {
        const char* name;
        std::vector<Vec4> backdrops;  // painted over the whole screen, in order
        bool clipped;                 // the backdrops clipped to all but a strip at the top
        float stageDim;               // expected folded darkening
        bool first = false;           // the backdrops painted before the overlay's squares
    };
    const Case cases[] = {
        {"one backdrop", {{0, 0, 0, 0.75f}}, false, 0.75f},
        {"two backdrops stack", {{0, 0, 0, 0.5f}, {0, 0, 0, 0.5f}}, false, 0.75f},
        {"clipped backdrop is drawn", {{0, 0, 0, 0.75f}}, true, 0.0f},
        {"coloured backdrop over the overlay is drawn", {{0.6f, 0, 0, 0.5f}}, false, 0.0f},
        {"coloured backdrop painted first", {{0.6f, 0, 0, 0.5f}}, false, 0.5f, true},
        {"coloured, then black", {{0.6f, 0, 0, 0.5f}, {0, 0, 0, 0.5f}}, false, 0.75f, true},
    };
    const float w = float(kWidth), h = float(kHeight);
    Add(PrimitiveType::Box, {0, 1, 0}, {1, 0, 0, 1}, true);
    MeshRenderer& glass = Add(PrimitiveType::Quad, {1.2f, 1, -2}, {0, 0, 1, 0.5f}, true);
    glass.transform().SetLocalScale({1.5f, 1.5f, 1});
    GameObject& sparks = engine->world().CreateObject("Spark");  // the sprite program too
    sparks.transform().SetPosition({-2, 2.5f, 0});
    auto& ps = sparks.AddComponent<ParticleSystem>();
    ps.emissionRate = 0;
    ps.startSpeed = 0;
    ps.startSize = ps.endSize = 1.0f;
    ps.startColor = ps.endColor = {1, 1, 0, 1};
    ps.startLifetime = 100;
    ps.Emit(1);
    const Vec2 green{60, 100}, grey{200, 100}, white{400, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int painter = renderer->AddOverlayPainter(0, [&](Draw2D& d) {
            const auto backdrops = [&] {
                if (c.clipped) d.PushClip({0, 0, w, h - 40});
                for (const Vec4& backdrop : c.backdrops)
                    d.Quad({0, 0, w, h}, backdrop);
                if (c.clipped) d.PopClip();
            };
            if (c.first) backdrops();
            d.Quad({green.x - 20, green.y - 20, 40, 40}, {0, 1, 0, 1});   // opaque
            d.Quad({grey.x - 20, grey.y - 20, 40, 40}, {1, 1, 1, 0.5f});  // blended
            if (!c.first) backdrops();
            d.Quad({white.x - 20, white.y - 20, 40, 40}, {1, 1, 1, 1});  // over the backdrop
        });
        RenderSettings::foldBackdrops = false;
        Draw();
        const auto blended = context->ReadPixels();
        RenderSettings::foldBackdrops = true;
        Draw();
        EXPECT_NEAR(renderer->stats().stageDim, c.stageDim, 1e-4f);
        const auto folded = context->ReadPixels();
        ASSERT_EQ(folded.size(), blended.size());
        int differ = 0;
        for (std::size_t i = 0; i < folded.size(); ++i)
            differ += std::abs(int(folded[i]) - int(blended[i])) > 2;
        EXPECT_EQ(differ, 0) << "the folded picture is the blended one";
        // What the backdrops do to a colour, blended one after the other.
        const auto under = [&](Vec4 colour) {
            for (const Vec4& b : c.backdrops)
                colour = Vec4(Vec3(colour) * (1 - b.a) + Vec3(b) * b.a, 1);
            return colour;
        };
        const Vec4 glassOverBackground{0.05f, 0.05f, 0.55f, 1};
        EXPECT_TRUE(Near(PixelAt(Vec3{-2, 2.5f, 0}), under({1, 1, 0, 1}))) << "particle";
        EXPECT_TRUE(Near(PixelAt(Vec3{0, 1, -0.5f}), under({1, 0, 0, 1}))) << "opaque box";
        EXPECT_TRUE(Near(PixelAt(Vec3{1.6f, 1.4f, -2}), under(glassOverBackground))) << "glass";
        EXPECT_TRUE(Near(PixelAt(Vec2{20, 500}), under(kBackground))) << "background";
        if (!c.first) {
            EXPECT_TRUE(Near(PixelAt(green), under({0, 1, 0, 1}))) << "opaque overlay";
            EXPECT_TRUE(Near(PixelAt(grey), under({0.55f, 0.55f, 0.55f, 1}))) << "blended overlay";
        }
        EXPECT_TRUE(Near(PixelAt(white), {1, 1, 1, 1})) << "painted after: not darkened";
        if (c.clipped) {
            EXPECT_TRUE(Near(PixelAt(Vec2{20, h - 20}), kBackground)) << "the strip left clear";
        }
        renderer->RemoveOverlayPainter(painter);
    }
}

// An object wholly behind an opaque, untextured rectangle of the overlay is left out of the 3D
// pass; anything of it that could show keeps it in.
TEST_F(OffscreenRenderTest, AnObjectWhollyBehindAnOpaquePanelIsNotDrawn) {
    const auto picture = Texture::Solid({1, 1, 1, 1});
    enum class Paint { Quad, TwoHalves, TwoHalvesOneSide };
    struct Case {
        const char* name;
        Rect panel;
        Vec4 color;
        Paint paint;
        bool textured;
        bool clippedAway;  // the panel clipped to the screen's lower tenth
        bool hidden;
    };
    const Vec3 boxAt{0, 1, 0};
    Add(PrimitiveType::Box, boxAt, {1, 0, 0, 1}, true);
    Draw();
    const Vec3 c = camera->WorldToScreenPoint(boxAt);
    const Rect around{c.x - 150, c.y - 150, 300, 300}, half{c.x - 150, c.y - 150, 150, 300};
    const Vec4 blue{0, 0, 1, 1};
    const Case cases[] = {
        {"behind a panel", around, blue, Paint::Quad, false, false, true},
        {"behind a panel of two halves", around, blue, Paint::TwoHalves, false, false, true},
        {"two triangles that leave a gap", around, blue, Paint::TwoHalvesOneSide, false, false,
         false},
        {"half behind a panel", half, blue, Paint::Quad, false, false, false},
        {"behind a translucent panel", around, {0, 0, 1, 0.5f}, Paint::Quad, false, false, false},
        {"behind a textured panel", around, blue, Paint::Quad, true, false, false},
        {"behind a panel clipped away", around, blue, Paint::Quad, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int painter = renderer->AddOverlayPainter(0, [&](Draw2D& d) {
            if (k.clippedAway) d.PushClip({0, 0, float(kWidth), kHeight * 0.1f});
            const Rect& r = k.panel;
            const Vec2 a{r.x, r.y}, b{r.x + r.width, r.y}, e{r.x + r.width, r.y + r.height},
                f{r.x, r.y + r.height};
            const Vec4 colours[6] = {k.color, k.color, k.color, k.color, k.color, k.color};
            if (k.paint == Paint::Quad) {
                d.Quad(r, k.color, k.textured ? picture.get() : nullptr);
            } else if (k.paint == Paint::TwoHalves) {
                const Vec2 halves[6] = {a, b, e, a, e, f};
                d.ColoredTriangles(halves, {}, colours);
            } else {
                const Vec2 sameSide[6] = {a, b, e, b, e, f};  // both above the b-f diagonal
                d.ColoredTriangles(sameSide, {}, colours);
            }
            if (k.clippedAway) d.PopClip();
        });
        Draw();
        EXPECT_EQ(renderer->stats().hiddenByOverlay, k.hidden ? 1 : 0);
        EXPECT_EQ(renderer->stats().meshInstances, k.hidden ? 0 : 1);
        if (k.hidden) {
            EXPECT_TRUE(Near(PixelAt(boxAt), blue)) << "the panel is what shows";
        }
        renderer->RemoveOverlayPainter(painter);
    }
}

TEST_F(OffscreenRenderTest, OverlayTextInksInsideItsMeasuredBox) {
    TextStyle style;
    style.size = 64.0f;
    const char* text = "L\xE1\xBB\x97i \xC4\x90 \xE1\xBB\xAF";  // Lỗi Đ ữ
    const Rect box{20, 400, 500, 200};
    Vec2 measured{};
    renderer->AddOverlayPainter(0, [&](Draw2D& d) {
        d.Quad({0, 0, float(kWidth), float(kHeight)}, {0, 0, 0, 1});
        d.Text(text, box, style);
        measured = d.MeasureText(text, style, box.width);
    });
    Draw();
    context->WritePng(::testing::TempDir() + "render_text.png");
    const auto pixels = context->ReadPixels();  // top row first
    int ink = 0, outside = 0;
    float minX = 1e9f, maxX = -1e9f;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4] < 128) continue;
            const float sy = float(kHeight - 1 - y);
            if (box.Contains({float(x), sy})) {
                ++ink;
                minX = std::min(minX, float(x));
                maxX = std::max(maxX, float(x));
            } else {
                ++outside;
            }
        }
    }
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(outside, 0);
    ASSERT_GT(measured.x, 0.0f);
    // Centred: the ink spans about the measured width around the box centre.
    EXPECT_NEAR((minX + maxX) * 0.5f, box.x + box.width * 0.5f, 6.0f);
    EXPECT_NEAR(maxX - minX, measured.x, 10.0f);
}

TEST_F(OffscreenRenderTest, WorldTextAndParticlesAreDrawn) {
    GameObject& label = engine->world().CreateObject("Number");
    label.transform().SetPosition({-1.5f, 1, 0});
    auto& text = label.AddComponent<TextMesh3D>("88");
    text.characterSize = 2.0f;
    text.color = {1, 1, 1, 1};

    GameObject& sparks = engine->world().CreateObject("Sparks");
    sparks.transform().SetPosition({2, 1, 0});
    auto& ps = sparks.AddComponent<ParticleSystem>();
    ps.emissionRate = 0;
    ps.startSpeed = 0;
    ps.startSize = 1.0f;
    ps.endSize = 1.0f;
    ps.startColor = ps.endColor = {1, 1, 0, 1};
    ps.startLifetime = 5;
    ps.Emit(1);
    Draw();
    const auto bright = [&](Vec3 centre, float radius) {
        const Vec3 c = camera->WorldToScreenPoint(centre);
        int count = 0;
        for (int dy = -int(radius); dy <= int(radius); ++dy) {
            for (int dx = -int(radius); dx <= int(radius); ++dx) {
                const Vec4 p = context->ReadPixel(int(c.x) + dx, int(c.y) + dy);
                if (p.r > 0.6f && p.g > 0.6f) ++count;
            }
        }
        return count;
    };
    EXPECT_GT(bright({-1.5f, 1, 0}, 40), 100) << "white digits";
    EXPECT_GT(bright({2, 1, 0}, 10), 50) << "a yellow particle";
    EXPECT_EQ(renderer->stats().particles, 1);
}

TEST_F(OffscreenRenderTest, LetterboxBarsFrameTheLogicalScreen) {
    Open(700, 960, {80, 0, 540, 960});
    Add(PrimitiveType::Box, {0, 1, 0}, {1, 0, 0, 1}, true);
    Draw();
    EXPECT_TRUE(Near(context->ReadPixel(40, 480), {0, 0, 0, 1})) << "left bar";
    EXPECT_TRUE(Near(context->ReadPixel(680, 480), {0, 0, 0, 1})) << "right bar";
    EXPECT_TRUE(Near(context->ReadPixel(90, 900), kBackground));
    // The picture is shifted by the bar: the box's centre lands at 80 + its logical x.
    const Vec3 s = camera->WorldToScreenPoint({0, 1, -0.5f});
    EXPECT_TRUE(Near(context->ReadPixel(80 + int(s.x), int(s.y)), {1, 0, 0, 1}));
}

// The game may make the renderer before any context exists (so UI canvases built while the
// first scene loads can register painters); it starts drawing once a context is up.
TEST(RendererLifetimeTest, MadeBeforeTheContextDrawsOnceOneExists) {
    Screen::Set(kWidth, kHeight);
    Engine engine;
    Renderer& renderer = engine.Emplace<Renderer>(engine);
    EXPECT_FALSE(renderer.valid());
    renderer.AddOverlayPainter(0, [](Draw2D& d) {
        d.Quad({0, 0, float(kWidth), float(kHeight)}, {0, 0, 1, 1});
    });
    engine.Frame(1.0 / 90.0);  // no context: nothing to draw, nothing breaks
    OffscreenContext context(kWidth, kHeight);
    ASSERT_TRUE(context.ok()) << context.error();
    renderer.SetTarget({context.framebuffer(), kWidth, kHeight, {0, 0, kWidth, kHeight}});
    EXPECT_TRUE(renderer.PrepareGpu());
    engine.Frame(1.0 / 90.0);
    context.Finish();
    EXPECT_TRUE(Near(context.ReadPixel(270, 480), {0, 0, 1, 1}));
}

}  // namespace
}  // namespace engine::test
