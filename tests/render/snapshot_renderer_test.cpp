// The snapshot renderer on an EGL surfaceless context: pictures of known meshes read back from
// their textures, the bindings it leaves, and its GL objects' lifetime.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/gpu_context.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/render/snapshot_renderer.h"
#include "platform/render/texture.h"
#include "tests/support/texture_readback.h"

namespace engine::test {
namespace {

using game::test::CoveredPixels;
using game::test::ReadTexture;

// The sides differ, so a picture with width and height swapped would not pass the size checks.
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;

struct Pixel {
    int r, g, b, a;
};

// Rows are packed one after another at four bytes a pixel, with the width fixed at kPictureWidth:
// (48, 24) starts at byte (24 * 64 + 48) * 4 = 6336. Nothing is range-checked, so x must stay in
// 0..63, y in 0..47, and the buffer must hold a whole picture.
Pixel At(const std::vector<std::uint8_t>& rgba, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kPictureWidth + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

class SnapshotRendererTest : public ::testing::Test {
  protected:
    // The context comes before the engine because the engine's GL objects need one to be made in.
    // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so no test runs
    // without a context; TearDown still runs and copes with the empty pointers.
    void SetUp() override {
        Screen::Set(540, 960);
        context = std::make_unique<OffscreenContext>(540, 960);
        ASSERT_TRUE(context->ok()) << context->error();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine.reset();  // GL objects go before their context
        context.reset();
    }

    // An unlit box (its colour exactly) at `position`, on an inactive object unless asked.
    const MeshRenderer* Box(Vec3 position, Vec4 color, bool active = false) {
        // The world owns the object and the returned renderer, so the pointer is good only while
        // `engine` lives. With the default `active` the object is switched off after its renderer
        // is added, and the tests still expect it in the picture: a snapshot draws the list it is
        // given, whatever the objects' active state.
        GameObject& go = engine->world().CreateObject("Box");
        go.transform().SetPosition(position);
        go.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        Material material;
        material.color = color;
        material.unlit = true;
        auto& renderer =
            go.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), material);
        go.SetActive(active);
        return &renderer;
    }

    // Looking from +z at the origin: the engine's camera right is then -x.
    static SnapshotView FromFront() {
        SnapshotView view;
        view.eye = {0, 0, 5};
        view.target = {0, 0, 0};
        view.fieldOfView = 40;
        return view;
    }

    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Engine> engine;
};

TEST_F(SnapshotRendererTest, DrawsItsMeshesInTheEngineFrameOnAClearBackground) {
    const Vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // The camera looks down -z: its right is the world's -x, as for an engine Camera.
    const SnapshotView view = FromFront();
    // The boxes are placed along the view's own right vector, not along a world axis. Red at right
    // * 1.2 is near world x = -1.2 and must still land in the right half of the picture; a
    // mirrored view would swap the colours.
    const Vec3 right = view.rotation() * Vec3(1, 0, 0);
    ASSERT_NEAR(right.x, -1.0f, 1e-5f);
    const std::vector<const MeshRenderer*> parts = {Box(right * 1.2f, red),
                                                    Box(-right * 1.2f, blue)};
    Renderer& scene = engine->Emplace<Renderer>(*engine);
    // The same picture with the scene renderer's programs and with programs of its own.
    for (const Renderer* share :
         {static_cast<const Renderer*>(&scene), static_cast<const Renderer*>(nullptr)}) {
        // Names the failing pass, since both run the same checks.
        SCOPED_TRACE(share ? "shared programs" : "own programs");
        SnapshotRenderer snapshots(share);
        ASSERT_TRUE(snapshots.valid());
        const auto picture = Texture::GpuOnly(kPictureWidth, kPictureHeight);
        // Drawing takes two steps: Draw returns a target of its own at twice the size, here 128
        // wide, and Resolve brings that down into the caller's 64 x 48 picture.
        const auto drawn = snapshots.Draw(parts, view, kPictureWidth, kPictureHeight);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->width(), 2 * kPictureWidth) << "drawn at twice the size";
        // The width matches and the height does not, 8 against 48, so one wrong side is enough for
        // a refusal. The refusal must leave `drawn` usable, because the next call resolves the
        // same target.
        EXPECT_FALSE(snapshots.Resolve(*drawn, *Texture::GpuOnly(kPictureWidth, 8)))
            << "into a picture of another size";
        ASSERT_TRUE(snapshots.Resolve(*drawn, *picture));
        const std::vector<std::uint8_t> rgba = ReadTexture(*picture);
        // At indexes without checks, so a short read-back has to stop the test here.
        ASSERT_EQ(rgba.size(), std::size_t{kPictureWidth * kPictureHeight * 4});
        const int mid = kPictureHeight / 2;
        // Samples one pixel in each half on the middle row, (48, 24) and (16, 24), where the two
        // boxes are expected. The colour limits leave room for rounding on the way through the
        // 8-bit picture.
        const Pixel onRight = At(rgba, kPictureWidth * 3 / 4, mid);
        const Pixel onLeft = At(rgba, kPictureWidth / 4, mid);
        EXPECT_GT(onRight.r, 240);
        EXPECT_LT(onRight.b, 15);
        EXPECT_EQ(onRight.a, 255);
        EXPECT_GT(onLeft.b, 240);
        EXPECT_LT(onLeft.r, 15);
        // Between and round the boxes the clear background: fully transparent.
        EXPECT_EQ(At(rgba, kPictureWidth / 2, mid).a, 0);
        EXPECT_EQ(At(rgba, 1, 1).a, 0);
        EXPECT_EQ(At(rgba, kPictureWidth - 2, kPictureHeight - 2).a, 0);
        // A rough bound on the boxes' size: of 3072 pixels more than 307 and fewer than 1536 may
        // be covered. It catches an empty or overfilled picture that the single samples could
        // miss.
        const int covered = CoveredPixels(rgba);
        EXPECT_GT(covered, kPictureWidth * kPictureHeight / 10);
        EXPECT_LT(covered, kPictureWidth * kPictureHeight / 2);
    }
}

TEST_F(SnapshotRendererTest, LeavesTheFramebufferAndViewportItFound) {
    SnapshotRenderer snapshots;
    const auto picture = Texture::GpuOnly(kPictureWidth, kPictureHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
    // Four different numbers, none of them a side of the picture or of its double-size target, so
    // a viewport left over from drawing cannot pass for the restored one.
    glViewport(10, 20, 300, 400);
    const std::vector<const MeshRenderer*> parts = {Box({0, 0, 0}, {0, 1, 0, 1})};
    const auto drawn = snapshots.Draw(parts, FromFront(), kPictureWidth, kPictureHeight);
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(snapshots.Resolve(*drawn, *picture));
    GLint framebuffer = 0, viewport[4] = {};
    // The state is read before ReadTexture runs, so the read-back cannot disturb what is being
    // checked.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(static_cast<GLuint>(framebuffer), context->framebuffer());
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[1], 20);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 400);
    // The picture outlives the renderer and keeps what was drawn into it.
    EXPECT_GT(CoveredPixels(ReadTexture(*picture)), 0);
}

// The inner block ends the renderer's life while the context is still current and the picture is
// still held, so the two lifetimes can be told apart afterwards.
TEST_F(SnapshotRendererTest, ItsFramebufferGoesWithIt) {
    GLuint framebuffer = 0;
    const auto picture = Texture::GpuOnly(kPictureWidth, kPictureHeight);
    {
        SnapshotRenderer snapshots;
        // Zero is not the name of a framebuffer object in GL: constructing the renderer makes
        // none, and the first Draw does.
        EXPECT_EQ(snapshots.framebuffer(), 0u) << "made on the first picture";
        const std::vector<const MeshRenderer*> parts = {Box({0, 0, 0}, {0, 1, 0, 1})};
        const auto drawn = snapshots.Draw(parts, FromFront(), kPictureWidth, kPictureHeight);
        ASSERT_TRUE(drawn);
        ASSERT_TRUE(snapshots.Resolve(*drawn, *picture));
        framebuffer = snapshots.framebuffer();
        ASSERT_NE(framebuffer, 0u);
        EXPECT_EQ(glIsFramebuffer(framebuffer), GL_TRUE);
    }
    // A deleted name stops being a framebuffer. No other framebuffer is made in between that could
    // be given the same number.
    EXPECT_EQ(glIsFramebuffer(framebuffer), GL_FALSE);
    EXPECT_EQ(glIsTexture(picture->GpuName()), GL_TRUE) << "the picture is not the renderer's";
}

// A plain TEST, not the fixture, because the fixture would create a context. The ASSERT guards
// that premise: a context left alive by another test would make the rest meaningless.
TEST(SnapshotRendererWithoutContext, DrawsNothingAndDoesNotFail) {
    ASSERT_FALSE(GpuContext::alive());
    SnapshotRenderer snapshots;
    EXPECT_FALSE(snapshots.valid());
    const auto picture = Texture::GpuOnly(kPictureWidth, kPictureHeight);
    EXPECT_EQ(snapshots.Draw({}, SnapshotView{}, kPictureWidth, kPictureHeight), nullptr);
    // The source is twice the picture's size, as a drawn target would be, so the missing context
    // and not a size mismatch has to be the reason for the refusal.
    EXPECT_FALSE(
        snapshots.Resolve(*Texture::GpuOnly(2 * kPictureWidth, 2 * kPictureHeight), *picture));
    EXPECT_EQ(picture->GpuName(), 0u);
    EXPECT_EQ(picture->GetPixel(1, 1).a, 0.0f) << "a GPU-only texture has no CPU pixels";
}

}  // namespace
}  // namespace engine::test
