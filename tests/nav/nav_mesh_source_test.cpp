// Gathering a scene's NavMeshSources into a bake.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/nav/nav_test_scene.h"

namespace {

using engine::NavMeshArea;
using engine::NavMeshSource;
using engine::Vec3;

// Builds small scenes from NavMeshSource components, bakes them and probes the mesh with
// SamplePosition, which gives no value when no mesh lies within the radius. AddSource makes an
// object named "source" with a box centred on it. The bake takes the scene as it stands at that
// moment, so transforms and enabled states are set before BakeScene. The engine must stay declared
// ahead of nav, which is installed into it during construction.
class NavSourceScene : public ::testing::Test {
  protected:
    NavMeshSource& AddSource(Vec3 position, Vec3 size, NavMeshArea area) {
        engine::GameObject& object = engine.world().CreateObject("source");
        object.transform().SetPosition(position);
        auto& source = object.AddComponent<NavMeshSource>();
        source.SetBox({0, 0, 0}, size);
        source.area = area;
        return source;
    }

    engine::Engine engine;
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Install(engine);
};

TEST_F(NavSourceScene, BakesSourcesWhereTheirTransformsPutThem) {
    // Centred at y = -0.1 with a height of 0.2, the slab has its top at y = 0, where the probes
    // are.
    AddSource({0, -0.1f, 0}, {20, 0.2f, 20}, NavMeshArea::Walkable);
    NavMeshSource& pillar = AddSource({5, 1, 0}, {2, 2, 2}, NavMeshArea::NotWalkable);
    pillar.transform().SetEulerAngles({0, 45, 0});  // a diamond: its corner reaches x = 5 + √2

    ASSERT_TRUE(nav.BakeScene());
    const engine::NavMesh& mesh = *nav.navMesh();
    EXPECT_FALSE(mesh.SamplePosition({5, 0, 0}, 0.3f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({6.3f, 0, 0}, 0.3f).has_value()) << "rotated corner";
    // About 0.84 from the diamond's edge; the corner of an unturned box, at (6, 1), would be only
    // about 0.42 away.
    EXPECT_TRUE(mesh.SamplePosition({6.3f, 0, 1.3f}, 0.3f).has_value()) << "beside the edge";
    EXPECT_TRUE(mesh.SamplePosition({-5, 0, 0}, 0.3f).has_value());
}

TEST_F(NavSourceScene, LeavesOutDisabledSourcesAndInactiveObjects) {
    AddSource({0, -0.1f, 0}, {20, 0.2f, 20}, NavMeshArea::Walkable);
    // Left in, either box would block its spot as the pillar does in the test above.
    AddSource({5, 1, 0}, {2, 2, 2}, NavMeshArea::NotWalkable).SetEnabled(false);
    AddSource({-5, 1, 0}, {2, 2, 2}, NavMeshArea::NotWalkable).gameObject().SetActive(false);

    ASSERT_TRUE(nav.BakeScene());
    EXPECT_TRUE(nav.navMesh()->SamplePosition({5, 0, 0}, 0.3f).has_value());
    EXPECT_TRUE(nav.navMesh()->SamplePosition({-5, 0, 0}, 0.3f).has_value());
}

TEST_F(NavSourceScene, BakesATriangleMeshSourceInItsObjectsSpace) {
    engine::GameObject& object = engine.world().CreateObject("ground");
    object.transform().SetPosition({30, 1, 0});
    object.transform().SetLocalScale({2, 1, 2});
    const Vec3 quad[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that the cross product of their edges points to +y; the reverse
    // order would face them down.
    const int tris[] = {0, 2, 1, 0, 3, 2};
    object.AddComponent<NavMeshSource>().SetMesh(quad, tris);

    ASSERT_TRUE(nav.BakeScene());
    // Scaled by 2, the quad spans x from 20 to 40, so 39 is on it; unscaled it would end at 35.
    EXPECT_TRUE(nav.navMesh()->SamplePosition({30 + 9, 1, 9}, 0.3f).has_value()) << "scaled";
    EXPECT_FALSE(nav.navMesh()->SamplePosition({0, 0, 0}, 0.5f).has_value());
}

TEST_F(NavSourceScene, AFailedBakeLeavesNoMeshBehind) {
    AddSource({0, -0.1f, 0}, {20, 0.2f, 20}, NavMeshArea::Walkable);
    ASSERT_TRUE(nav.BakeScene());
    ASSERT_TRUE(nav.hasNavMesh());

    // Removes the only source, so the next bake has nothing to build from and must also drop the
    // earlier mesh.
    engine.world().DestroyImmediate(*engine.world().Find("source"));
    engine::Log::Capture capture;
    EXPECT_FALSE(nav.BakeScene());
    EXPECT_FALSE(nav.hasNavMesh());
    EXPECT_TRUE(capture.Contains("NavMeshSource"));
}

}  // namespace
