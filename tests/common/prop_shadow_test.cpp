// Props' blob shadows: the footprint a prop covers, the disc under it, a moving prop carrying
// its shadow along, and a shadow kept on a fixed ground under a prop that rises.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/blob_shadow.h"
#include "common/humanoid_setup.h"
#include "common/prop_shadow.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "tests/core/engine_fixture.h"

namespace game {
namespace {

using engine::PrimitiveType;
using engine::Vec2;
using engine::Vec3;

// The fixture supplies a lopsided prop made of two parts, since a symmetrical one could not tell
// the middle of the footprint from the prop's own position.
class PropShadowTest : public engine::test::EngineTest {
  protected:
    // A tree: a trunk 2 tall standing on the ground and a crown of 2 across, off-centre.
    engine::GameObject& Tree(Vec3 at) {
        // The root draws nothing itself, so the extent of the tree comes from its children alone.
        engine::GameObject& tree = world().CreateObject("Tree");
        tree.transform().SetPosition(at);
        MakeSolid(world(), "Trunk", &tree.transform(), PrimitiveType::Cylinder, {0, 1, 0},
                  {0.4f, 1, 0.4f}, {0.5f, 0.3f, 0.1f, 1});
        MakeSolid(world(), "Crown", &tree.transform(), PrimitiveType::Sphere, {0.8f, 2.5f, 0},
                  {2, 2, 2}, {0.2f, 0.6f, 0.2f, 1});
        return tree;
    }
    // Gives null both for no shadow and for more than one, so comparing the result with a known
    // shadow also proves that no second one exists.
    static BlobShadow* ShadowOf(engine::GameObject& prop) {
        std::vector<BlobShadow*> shadows;
        prop.GetComponentsInChildren<BlobShadow>(shadows, true);
        return shadows.size() == 1 ? shadows[0] : nullptr;
    }
    static float Diameter(const BlobShadow& shadow) {
        return shadow.transform().lossyScale().x * 10.0f;  // the plane is 10 across
    }
};

TEST_F(PropShadowTest, TheFootprintIsWhatTheRenderersCoverSeenFromAbove) {
    struct Case {
        const char* what;
        Vec3 position, euler, scale;
        // Both lie on the ground plane, so their y component holds the world's z.
        Vec2 centre, halfSize;
        float bottom;
    };
    const float d = std::sqrt(0.5f);  // half the diagonal of a unit square
    // The beam is centred at height 2 and is 0.5 thick, so its bottom is 2 - 0.25 = 1.75. A
    // quarter turn swaps the half sizes of the 2 by 1 crate from (1, 0.5) to (0.5, 1).
    const Case cases[] = {
        {"a unit crate on the ground", {0, 0.5f, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0}, {0.5f, 0.5f}, 0},
        {"a long beam on a ledge", {3, 2, -1}, {0, 0, 0}, {4, 0.5f, 1}, {3, -1}, {2, 0.5f}, 1.75f},
        {"a crate turned a quarter", {0, 0.5f, 0}, {0, 90, 0}, {2, 1, 1}, {0, 0}, {0.5f, 1}, 0},
        {"a crate turned an eighth", {1, 0.5f, 1}, {0, 45, 0}, {1, 1, 1}, {1, 1}, {d, d}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& crate = MakeSolid(world(), "Crate", nullptr, PrimitiveType::Box,
                                              c.position, c.scale, {0.6f, 0.4f, 0.2f, 1});
        // No frame runs between this turn and the measurement, so the footprint has to be worked
        // out from the transform as it stands now.
        crate.transform().SetEulerAngles(c.euler);
        const PropFootprint f = FootprintOf(crate);
        ASSERT_TRUE(f.found);
        EXPECT_NEAR(f.centre.x, c.centre.x, 1e-4f);
        EXPECT_NEAR(f.centre.y, c.centre.y, 1e-4f);
        EXPECT_NEAR(f.halfSize.x, c.halfSize.x, 1e-4f);
        EXPECT_NEAR(f.halfSize.y, c.halfSize.y, 1e-4f);
        EXPECT_NEAR(f.bottom, c.bottom, 1e-4f);
        world().Destroy(crate);
    }
    // A composite prop: the union of its parts (the crown reaches past the trunk on +x).
    engine::GameObject& tree = Tree({2, 0, 5});
    const PropFootprint f = FootprintOf(tree);
    EXPECT_NEAR(f.bottom, 0, 1e-4f);
    // The trunk reaches 0.2 to the left and the crown 0.8 + 1 = 1.8 to the right, so the middle is
    // 0.8 off the root, at x = 2.8.
    EXPECT_NEAR(f.centre.x, 2 + (-0.2f + 1.8f) * 0.5f, 1e-4f);  // trunk's -x edge to crown's +x
    // In z the crown reaches 1 to either side and the trunk only 0.2, so the crown decides.
    EXPECT_NEAR(f.halfSize.y, 1, 1e-4f);
    // An object without renderers covers nothing, and this is reported through the flag.
    EXPECT_FALSE(FootprintOf(world().CreateObject("Empty")).found);
}

TEST_F(PropShadowTest, TheDiscCoversAPropsMiddleButNotFarPastALongOne) {
    struct Case {
        Vec2 halfSize;
        float spread;
    };
    // For the square cases the bounds meet and fix the radius at 0.5 and 0.8. The long ones leave
    // a range: half sizes 4 and 0.3 allow 0.3 up to 2 * 0.3 + 0.2 = 0.8, far short of the long
    // side.
    for (const Case& c :
         {Case{{0.5f, 0.5f}, 1}, Case{{1, 1}, 0.8f}, Case{{4, 0.3f}, 1}, Case{{0.2f, 3}, 1.2f}}) {
        SCOPED_TRACE(c.halfSize.x);
        const float r = PropShadowRadius(c.halfSize, c.spread);
        const float wide = std::max(c.halfSize.x, c.halfSize.y);
        const float narrow = std::min(c.halfSize.x, c.halfSize.y);
        EXPECT_LE(r, c.spread * wide + 1e-5f) << "never past the prop's long side";
        EXPECT_GE(r, c.spread * narrow - 1e-5f) << "at least across the short side";
        EXPECT_LE(r, c.spread * (2 * narrow + 0.2f)) << "a long prop keeps a modest disc";
    }
}

TEST_F(PropShadowTest, TheShadowLiesFlatUnderTheFootprintAndFollowsAMovingProp) {
    engine::GameObject& tree = Tree({2, 0, 5});
    BlobShadow* shadow = AddPropShadow(tree);
    ASSERT_NE(shadow, nullptr);
    // Adding is repeatable: a prop that already has a shadow gets the same one back.
    EXPECT_EQ(AddPropShadow(tree), shadow) << "one shadow per prop";
    EXPECT_EQ(ShadowOf(tree), shadow);
    RunFrames(1);

    struct Move {
        const char* what;
        Vec3 position;
        float yaw;
        float groundY;
    };
    // The positions are absolute, so a row does not depend on the one before it. No ground is
    // given to this shadow, hence groundY is simply the height the tree is put at.
    const Move moves[] = {
        {"where it was made", {2, 0, 5}, 0, 0},
        {"slid along", {-3, 0, 1}, 0, 0},
        {"turned half round", {-3, 0, 1}, 180, 0},
        {"carried onto a ledge", {0, 1.5f, 0}, 90, 1.5f},
    };
    // Taken after the first frame, when the disc has its working size; turning or lifting the prop
    // must not change it later.
    const float startDiameter = Diameter(*shadow);
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        tree.transform().SetPosition(m.position);
        tree.transform().SetEulerAngles({0, m.yaw, 0});
        RunFrames(1);
        // The expected middle is measured anew for each move because the crown is off-centre: at x
        // = -3 a half turn takes it from -2.2 to -3.8.
        const PropFootprint f = FootprintOf(tree);
        const Vec3 at = shadow->transform().position();
        EXPECT_NEAR(at.x, f.centre.x, 1e-3f);
        EXPECT_NEAR(at.z, f.centre.y, 1e-3f);
        EXPECT_NEAR(at.y, m.groundY + shadow->lift, 1e-3f);
        const Vec3 up = shadow->transform().rotation() * Vec3{0, 1, 0};
        EXPECT_NEAR(up.y, 1.0f, 1e-4f);
        EXPECT_NEAR(Diameter(*shadow), startDiameter, 1e-3f) << "the same size on the ground";
    }
}

TEST_F(PropShadowTest, OnAFixedGroundTheShadowStaysDownAndFadesAsThePropRises) {
    // A swinging weight hung 1 above the ground.
    engine::GameObject& weight = MakeSolid(world(), "Weight", nullptr, PrimitiveType::Sphere,
                                           {0, 1.5f, 0}, {1, 1, 1}, {0.3f, 0.3f, 0.3f, 1});
    // The ground is given as a fixed height here, so lifting the weight opens a gap instead of
    // taking the disc along.
    BlobShadow* shadow = AddPropShadow(weight, {.groundY = 0.0f});
    ASSERT_NE(shadow, nullptr);
    auto* renderer = shadow->GetComponent<engine::MeshRenderer>();
    RunFrames(1);
    // The weight already hangs 1 above the ground, yet the shadow is at full darkness: the fade
    // counts from the height the prop had when the shadow was added, not from the ground.
    EXPECT_NEAR(renderer->material().color.a, shadow->darkness, 1e-4f) << "full at its rest";
    float lastAlpha = renderer->material().color.a;
    // The weight rises 0.5, 1 and 1.5 above its rest while x and z change too, so fading and
    // following are tested together. The alpha must drop at each step, so it may not reach zero
    // before the last one.
    for (const Vec3 at : {Vec3{1, 2.0f, 0}, Vec3{-1, 2.5f, 2}, Vec3{0, 3.0f, -1}}) {
        SCOPED_TRACE(at.y);
        weight.transform().SetPosition(at);
        RunFrames(1);
        const Vec3 disc = shadow->transform().position();
        EXPECT_NEAR(disc.y, shadow->lift, 1e-4f) << "still on the ground";
        EXPECT_NEAR(disc.x, at.x, 1e-4f);
        EXPECT_NEAR(disc.z, at.z, 1e-4f);
        EXPECT_LT(renderer->material().color.a, lastAlpha);
        lastAlpha = renderer->material().color.a;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(PropShadowTest, ASpinningPropOnAGroundTransformKeepsItsShadowUnderItsMiddle) {
    // A saw blade spinning about its axle 0.9 above a track that is moved after it is built.
    engine::GameObject& track = world().CreateObject("Track");
    engine::GameObject& blade = world().CreateObject("Blade", &track.transform());
    blade.transform().SetLocalPosition({1, 0.9f, 4});
    engine::GameObject& disc =
        MakeSolid(world(), "Disc", &blade.transform(), PrimitiveType::Cylinder, {0, 0, 0},
                  {2.2f, 0.1f, 2.2f}, {0.7f, 0.7f, 0.75f, 1});
    // A cylinder stands along y; this turn lays its axis along z, the axis the blade spins about
    // below.
    disc.transform().SetLocalEulerAngles({90, 0, 0});
    // A tooth on the rim, so the blade's footprint is not centred on its axle.
    MakeSolid(world(), "Tooth", &blade.transform(), PrimitiveType::Box, {1.1f, 0, 0},
              {0.3f, 0.3f, 0.1f}, {0.3f, 0.3f, 0.3f, 1});
    // The ground is a transform and not a number, so its height can change later. The pivot option
    // centres the disc on the axle; the middle of the footprint would wander as the tooth goes
    // round.
    BlobShadow* shadow = AddPropShadow(blade, {.ground = &track.transform(), .aroundPivot = true});
    ASSERT_NE(shadow, nullptr);
    auto* renderer = shadow->GetComponent<engine::MeshRenderer>();
    struct Step {
        float spin;
        Vec3 trackAt;
    };
    // The last step also moves the track, which puts the axle at (-1, 3.9, 14). A ground height
    // remembered from the time of building would leave the disc 3 too low.
    for (const Step& step : {Step{45, {0, 0, 0}}, Step{180, {0, 0, 0}}, Step{300, {-2, 3, 10}}}) {
        SCOPED_TRACE(step.spin);
        track.transform().SetPosition(step.trackAt);
        blade.transform().SetLocalEulerAngles({0, 0, step.spin});
        RunFrames(1);
        const Vec3 at = shadow->transform().position();
        // Under the axle, however the blade (and its off-centre tooth) has turned.
        EXPECT_NEAR(at.x, blade.transform().position().x, 1e-3f);
        EXPECT_NEAR(at.z, blade.transform().position().z, 1e-3f);
        EXPECT_NEAR(at.y, step.trackAt.y + shadow->lift, 1e-3f) << "on the track";
        // The track's climb of 3 does not count as a rise, because the blade is still 0.9 above
        // its ground, and neither does the tooth moving up and down.
        EXPECT_NEAR(renderer->material().color.a, shadow->darkness, 1e-4f) << "at its rest";
    }
}

}  // namespace
}  // namespace game
