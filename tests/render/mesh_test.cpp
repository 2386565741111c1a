/*
 * Checks the geometry Mesh hands out and the bookkeeping it does when edited. The first three
 * tests read meshes from Mesh::Primitive and compare their sizes, winding and chains of coarser
 * levels. The last two edit a default-constructed mesh and one from MakePrimitive, then read back
 * bounds, normals, version and index ranges. No engine or GL context is set up for them.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh.h"

namespace engine::test {
namespace {

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(MeshTest, PrimitivesHaveTheirUnitSizes) {
    struct Case {
        PrimitiveType type;
        const char* name;
        // Full extent per axis, not half: the plane is 10 by 10 in x and z, the quad 1 by 1 in x
        // and y.
        Vec3 size;
    };
    const Case cases[] = {
        {PrimitiveType::Box, "box", {1, 1, 1}},
        {PrimitiveType::Sphere, "sphere", {1, 1, 1}},
        {PrimitiveType::Capsule, "capsule", {1, 2, 1}},
        {PrimitiveType::Cylinder, "cylinder", {1, 2, 1}},
        {PrimitiveType::Cone, "cone", {1, 1, 1}},
        {PrimitiveType::Plane, "plane", {10, 0, 10}},
        {PrimitiveType::Quad, "quad", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        const auto mesh = Mesh::Primitive(c.type);
        // An empty mesh would pass the count checks below with 0 on both sides, so it ends the
        // test here.
        ASSERT_GT(mesh->vertexCount(), 0) << c.name;
        ExpectVec(mesh->bounds().size(), c.size, 1e-3f, c.name);
        ExpectVec(mesh->bounds().center, {0, 0, 0}, 1e-3f, c.name);
        EXPECT_EQ(mesh->normals().size(), mesh->vertices().size()) << c.name;
        EXPECT_EQ(mesh->uvs().size(), mesh->vertices().size()) << c.name;
        EXPECT_EQ(mesh->triangles().size() % 3, 0u) << c.name;
        EXPECT_EQ(Mesh::Primitive(c.type), mesh) << c.name << " is shared";
    }
}

// Every face winds so that cross(b - a, c - a) points outward (along its normals) — the winding
// the renderer treats as front facing — and outward means away from the centre.
TEST(MeshTest, PrimitiveTrianglesFaceOutward) {
    // Covers the values from 0 up to Quad, so a type numbered after Quad takes no part.
    for (int t = 0; t <= static_cast<int>(PrimitiveType::Quad); ++t) {
        const auto type = static_cast<PrimitiveType>(t);
        const auto mesh = Mesh::Primitive(type);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& idx = mesh->triangles();
        int wrong = 0, inward = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
            const Vec3 face = glm::cross(b - a, c - a);
            // A triangle without area has a zero cross product, which the <= 0 test below would
            // count as wrong.
            if (glm::length(face) < 1e-9f) continue;
            if (glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) <= 0) ++wrong;
            const Vec3 centroid = (a + b + c) / 3.0f;
            // The solids are centred on the origin, so a face's centroid itself points outward.
            // Plane and Quad pass through the origin, where that dot product is about 0 and its
            // sign means nothing; their direction is pinned by the two normals after the loop.
            if (type != PrimitiveType::Plane && type != PrimitiveType::Quad &&
                glm::dot(face, centroid) < 0) {
                ++inward;
            }
        }
        EXPECT_EQ(wrong, 0) << "primitive " << t;
        EXPECT_EQ(inward, 0) << "primitive " << t;
    }
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals()[0], Vec3(0, 0, -1));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals()[0], Vec3(0, 1, 0));
}

TEST(MeshTest, RoundPrimitivesCarryCoarserLevelsForSmallSizes) {
    // Spheres and capsules (every contestant's head and limbs) have a fourth, coarsest level
    // for a few pixels on screen; cylinders and cones keep their eight sides there.
    const struct {
        PrimitiveType type;
        int levels;
    } cases[] = {{PrimitiveType::Sphere, 4},
                 {PrimitiveType::Capsule, 4},
                 {PrimitiveType::Cylinder, 3},
                 {PrimitiveType::Cone, 3}};
    for (const auto& c : cases) {
        const auto fine = Mesh::Primitive(c.type);
        std::vector<const Mesh*> levels{fine.get()};
        while (levels.back()->lowDetail() != nullptr)
            levels.push_back(levels.back()->lowDetail());
        ASSERT_EQ(static_cast<int>(levels.size()), c.levels) << "primitive " << int(c.type);
        float threshold = Mesh::kLowDetailPixels;
        EXPECT_EQ(&fine->LevelForPixels(threshold * 2), fine.get());
        for (std::size_t i = 1; i < levels.size(); ++i) {
            EXPECT_LT(levels[i]->triangles().size(), levels[i - 1]->triangles().size())
                << "primitive " << int(c.type) << " level " << i;
            ExpectVec(levels[i]->bounds().size(), fine->bounds().size(), 1e-3f, "same size");
            // Each coarser level takes over a factor kLowDetailStep lower: level 1 is probed at
            // 0.9 * kLowDetailPixels, level 2 at 0.9 * kLowDetailPixels / kLowDetailStep.
            EXPECT_EQ(&fine->LevelForPixels(threshold * 0.9f), levels[i]) << "level " << i;
            threshold /= Mesh::kLowDetailStep;
        }
        EXPECT_EQ(&fine->LevelForPixels(1.0f), levels.back());
    }
    const auto box = Mesh::Primitive(PrimitiveType::Box);
    EXPECT_EQ(&box->LevelForPixels(1.0f), box.get()) << "a box has nothing coarser";
}

TEST(MeshTest, DynamicEditsUpdateBoundsNormalsAndVersion) {
    Mesh mesh;
    mesh.MarkDynamic();
    const Vec3 quad[4] = {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}};
    // For the first triangle b - a is (0, 2, 0) and c - a is (2, 2, 0); their cross product (0, 0,
    // -4) gives the -z normal expected below.
    const std::uint32_t tris[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(quad);
    mesh.SetTriangles(tris);
    // Read after both setters, so only RecalculateNormals can account for the rise.
    const auto before = mesh.version();
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.version(), before);
    for (const Vec3& normal : mesh.normals())
        ExpectVec(normal, {0, 0, -1}, 1e-5f, "normal");
    ExpectVec(mesh.bounds().center, {1, 1, 0}, 1e-5f, "centre");

    const Vec3 moved[4] = {{0, 0, 5}, {0, 4, 5}, {4, 4, 5}, {4, 0, 5}};
    mesh.SetVertices(moved);
    ExpectVec(mesh.bounds().max(), {4, 4, 5}, 1e-5f, "max after edit");
}

TEST(MeshTest, SubmeshesKeepTheirOwnIndexRanges) {
    auto mesh = Mesh::MakePrimitive(PrimitiveType::Box);
    // A copy, since SetTriangles changes the mesh's own indices and the later checks still need
    // the old ones.
    const auto all = std::vector<std::uint32_t>(mesh->triangles());
    const std::vector<std::uint32_t> top(all.begin(), all.begin() + 6);
    const std::vector<std::uint32_t> rest(all.begin() + 6, all.end());
    mesh->SetTriangles(top, 0);
    mesh->SetTriangles(rest, 1);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 6u);
    EXPECT_EQ(mesh->GetTriangles(1).size(), all.size() - 6);
    EXPECT_EQ(mesh->GetTriangles(1)[0], all[6]);
    EXPECT_EQ(mesh->SubMeshRange(1).first, 6u);
    // Replacing the first keeps the second intact.
    mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 0);
    // Submesh 0 shrank from 6 indices to 3, so the second range starts 3 earlier while its
    // contents stay the same.
    EXPECT_EQ(mesh->SubMeshRange(1).first, 3u);
    EXPECT_EQ(mesh->GetTriangles(1)[0], all[6]);
    EXPECT_TRUE(mesh->GetTriangles(5).empty());
}

}  // namespace
}  // namespace engine::test
