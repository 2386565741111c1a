// Blob shadows lie flat under what they follow, at the height of the ground, keep their size
// whatever the figure's own scale, and shrink and fade as the target rises.

#include <gtest/gtest.h>

#include "common/blob_shadow.h"
#include "common/humanoid_setup.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "tests/core/engine_fixture.h"

namespace game {
namespace {

using engine::Vec3;

class BlobShadowTest : public engine::test::EngineTest {
  protected:
    // The tests never add a shadow to a figure themselves, so this setup has to be in place before
    // Figure() builds one.
    BlobShadowTest() { InstallHumanoidVisuals(); }

    // Builds a parentless figure at the origin and runs one frame, so the shadow has already been
    // placed and tinted once when a test takes its first readings.
    engine::GameObject& Figure() {
        engine::GameObject& root = engine::HumanoidRig::Build(world(), nullptr, {}, "Figure");
        RunFrames(1);
        return root;
    }
    // Looks the shadow up by its object's name and gives null when there is no such child or it
    // lacks the component, so callers assert on the result before using it.
    static BlobShadow* ShadowOf(engine::GameObject& figure) {
        engine::Transform* t = figure.transform().Find("BlobShadow");
        return t ? t->gameObject().GetComponent<BlobShadow>() : nullptr;
    }
    // Both the rig and the bone are dereferenced unchecked, so pass only a root that
    // HumanoidRig::Build returned.
    static engine::Transform& Hips(engine::GameObject& figure) {
        return *figure.GetComponent<engine::HumanoidRig>()->GetBone(engine::HumanBone::Hips);
    }
};

TEST_F(BlobShadowTest, EveryHumanoidGetsExactlyOneShadow) {
    engine::GameObject& figure = Figure();
    std::vector<BlobShadow*> shadows;
    // Counting over the whole hierarchy catches a duplicate that the lookup by name in ShadowOf
    // would hide.
    figure.GetComponentsInChildren<BlobShadow>(shadows, true);
    EXPECT_EQ(shadows.size(), 1u);
    ASSERT_NE(ShadowOf(figure), nullptr);
}

TEST_F(BlobShadowTest, TheShadowFollowsTheFigureFlatOnTheGround) {
    struct Case {
        const char* what;
        Vec3 position;
        Vec3 euler;
        float scale;
    };
    const Case cases[] = {
        {"at the origin", {0, 0, 0}, {0, 0, 0}, 1},
        {"walked and turned", {3, 0, -2}, {0, 90, 0}, 1},
        {"on a raised floor, leaning", {-1.5f, 4, 7}, {20, -30, 10}, 1},
        {"a giant", {2, 0, 2}, {0, 45, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& figure = Figure();
        figure.transform().SetPosition(c.position);
        figure.transform().SetEulerAngles(c.euler);
        figure.transform().SetLocalScale(Vec3(c.scale));
        // The shadow catches up during a frame, so one has to run between moving the figure and
        // reading the disc.
        RunFrames(1);
        BlobShadow* shadow = ShadowOf(figure);
        ASSERT_NE(shadow, nullptr);
        // The hips are the reference for x and z because a leaning figure carries them sideways,
        // away from the point its root stands on.
        const Vec3 hips = Hips(figure).position();
        const Vec3 at = shadow->transform().position();
        EXPECT_NEAR(at.x, hips.x, 1e-4f);
        EXPECT_NEAR(at.z, hips.z, 1e-4f);
        // The height comes from the root and not from the hips: with the root at 4 the disc must
        // lie at 4 plus lift.
        EXPECT_NEAR(at.y, c.position.y + shadow->lift, 1e-4f);
        // Flat: its up is the world's up, however the figure leans.
        const Vec3 up = shadow->transform().rotation() * Vec3{0, 1, 0};
        EXPECT_NEAR(up.y, 1.0f, 1e-4f);
        // The same size on the ground whatever the figure's scale (the plane is 10 across).
        EXPECT_NEAR(shadow->transform().lossyScale().x * 10.0f, 2 * shadow->radius, 1e-3f);
        world().Destroy(figure);
        RunFrames(1);
    }
}

TEST_F(BlobShadowTest, ARisingTargetCastsASmallerFainterShadow) {
    engine::GameObject& figure = Figure();
    BlobShadow* shadow = ShadowOf(figure);
    ASSERT_NE(shadow, nullptr);
    auto* renderer = shadow->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // These baselines belong to the rest pose, which is why they are read before the hips are
    // touched.
    const float restSize = shadow->transform().lossyScale().x;
    const float restAlpha = renderer->material().color.a;
    EXPECT_NEAR(restAlpha, shadow->darkness, 1e-5f);

    engine::Transform& hips = Hips(figure);
    // Each rise is added to this stored offset and not to the previous pose, so the hips stand
    // 0.5, 1 and 2 above rest instead of adding up to 3.5.
    const Vec3 rest = hips.localPosition();
    float lastSize = restSize, lastAlpha = restAlpha;
    for (float rise : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(rise);
        // Only the hips move while the root stays at height 0, so the expected ground height below
        // is plain lift. The 0.3 sideways shows that the disc still tracks the hips in x.
        hips.SetLocalPosition(rest + Vec3{0.3f, rise, 0});
        RunFrames(1);
        const float size = shadow->transform().lossyScale().x;
        const float alpha = renderer->material().color.a;
        // The comparisons are strict, so the shadow must still be visible at a rise of 1; had it
        // already faded out there, the step to 2 could not come out fainter.
        EXPECT_LT(size, lastSize);
        EXPECT_LT(alpha, lastAlpha);
        EXPECT_NEAR(shadow->transform().position().x, hips.position().x, 1e-4f);
        EXPECT_NEAR(shadow->transform().position().y, shadow->lift, 1e-4f);  // still on the ground
        lastSize = size;
        lastAlpha = alpha;
    }
    // One unit beyond the fade height the alpha has to rest at zero; a fade that ran on into
    // negative values would fail here.
    hips.SetLocalPosition(rest + Vec3{0, shadow->fadeHeight + 1, 0});
    RunFrames(1);
    EXPECT_NEAR(renderer->material().color.a, 0.0f, 1e-5f);
}

// Drawn for real: the disc lies face up, so a camera above sees it darken the floor under its
// owner and nowhere else (a disc wound the wrong way is culled and leaves the floor bare).
TEST(BlobShadowPicture, TheDiscDarkensTheFloorSeenFromAbove) {
    constexpr int kSize = 200;
    // Screen, context and render target share one size, so pixel (100, 100) is the middle of the
    // view.
    engine::Screen::Set(kSize, kSize);
    engine::OffscreenContext context(kSize, kSize);
    ASSERT_TRUE(context.ok()) << context.error();
    {
        // The inner block ends the engine and its renderer while the graphics context they draw
        // with still exists.
        engine::Engine engine;
        engine.Emplace<engine::Renderer>(
            engine, engine::RenderTarget{
                        context.framebuffer(), kSize, kSize, {0, 0, float(kSize), float(kSize)}});
        engine::GameObject& eye = engine.world().CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 10, 0});
        // A pitch of 90 degrees looks straight down, which puts the world origin, where the owner
        // stands, in the middle of the picture.
        eye.transform().SetEulerAngles({90, 0, 0});
        // The background has no red, so a floor that failed to draw would miss the 0.9 expected in
        // the red channel.
        eye.AddComponent<engine::Camera>().backgroundColor = {0, 0, 1, 1};
        engine::GameObject& floor =
            MakeSolid(engine.world(), "Floor", nullptr, engine::PrimitiveType::Plane, {0, 0, 0},
                      Vec3(3), {0.9f, 0.9f, 0.9f, 1});
        // Unlit, the floor shows its own 0.9 grey, and lighting cannot be mistaken for the shadow.
        floor.GetComponent<engine::MeshRenderer>()->material().unlit = true;
        engine::GameObject& owner = engine.world().CreateObject("Owner");
        // The owner has no mesh of its own, so only the disc can darken the middle pixel.
        AddBlobShadow(owner, 1.5f);
        engine.Frame(1.0 / 60.0);
        context.Finish();
        const engine::Vec4 under = context.ReadPixel(kSize / 2, kSize / 2);
        // Sixty pixels along both axes is about 85 from the middle, a spot that has to lie on the
        // floor but outside the disc.
        const engine::Vec4 beside = context.ReadPixel(kSize / 2 + 60, kSize / 2 + 60);
        EXPECT_NEAR(beside.r, 0.9f, 0.03f) << "the floor fills the view";
        EXPECT_LT(under.r, beside.r - 0.2f) << "the shadow darkens the floor under its owner";
    }
}

}  // namespace
}  // namespace game
