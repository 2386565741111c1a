// Baking a navmesh from triangle soup, and the queries on it.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/core/log.h"
#include "platform/nav/nav_mesh_builder.h"
#include "tests/nav/nav_test_scene.h"

namespace {

using engine::NavMeshArea;
using engine::NavMeshBuilder;
using engine::NavMeshBuildSettings;
using engine::NavMeshGeometry;
using engine::NavMeshPathStatus;
using engine::Vec3;
using navtest::FloorGeometry;
using navtest::InsideBox;

// Smallest distance on the ground plane from the path to the obstacle's footprint.
float ClearanceFromBox(const engine::NavMeshPath& path) {
    // A path with fewer than two corners has no segment to measure and gives back this start
    // value, so the caller must first know that it holds a real path.
    float best = 1e9f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        // Samples 51 points per segment, both ends included, because the closest approach can lie
        // between two corners. On a 16 m segment the samples are 0.32 m apart.
        for (int s = 0; s <= 50; ++s) {
            const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], s / 50.0f);
            // How far the point lies outside the footprint on this axis, or 0 within its span. (3,
            // 0, 1) gives 1 and 0, so 1 m; (5, 0, 6) gives 3 and 4, so 5 m. A point in the box
            // gives 0. Height plays no part.
            const float dx = std::max(std::abs(p.x) - navtest::kHalfBox, 0.0f);
            const float dz = std::max(std::abs(p.z) - navtest::kHalfBox, 0.0f);
            best = std::min(best, std::sqrt(dx * dx + dz * dz));
        }
    }
    return best;
}

TEST(NavMeshPath, GoesAroundAnObstacleAndIsLongerThanTheStraightLine) {
    const auto mesh = NavMeshBuilder::Build(FloorGeometry(true));
    ASSERT_NE(mesh, nullptr);
    // The line between these ends runs through the origin, the middle of the box, so a complete
    // path has to bend round it.
    const Vec3 from{-8, 0, 0.3f};
    const Vec3 to{8, 0, -0.3f};
    const engine::NavMeshPath path = mesh->CalculatePath(from, to);

    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0.0f, 0.2f);
    // The straight line is about 16.01 m. A detour round two corners some 2.7 m out on both axes
    // comes to about 17.3 m, well over the 16.51 m needed.
    EXPECT_GT(path.Length(), glm::distance(from, to) + 0.5f);
    EXPECT_GT(ClearanceFromBox(path), 0.0f) << "the path cuts through the obstacle";
}

TEST(NavMeshPath, IsStraightOnOpenFloor) {
    const auto mesh = NavMeshBuilder::Build(FloorGeometry(false));
    ASSERT_NE(mesh, nullptr);
    const engine::NavMeshPath path = mesh->CalculatePath({-8, 0, 0.3f}, {8, 0, -0.3f});
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    // Just the two end points: a corner left where the path crosses from one mesh polygon to the
    // next would fail here.
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.Length(), glm::distance(Vec3(-8, 0, 0.3f), Vec3(8, 0, -0.3f)), 0.05f);
}

TEST(NavMeshPath, KeepsTheAgentRadiusFromTheObstacle) {
    for (float radius : {0.4f, 1.0f, 1.6f}) {
        NavMeshBuildSettings settings;
        settings.agentRadius = radius;
        const auto mesh = NavMeshBuilder::Build(FloorGeometry(true), settings);
        ASSERT_NE(mesh, nullptr) << "radius " << radius;
        const engine::NavMeshPath path = mesh->CalculatePath({-8, 0, 0}, {8, 0, 0});
        ASSERT_EQ(path.status, NavMeshPathStatus::Complete) << "radius " << radius;
        // Erosion is whole cells and outlines are simplified: allow a cell and a half less.
        EXPECT_GT(ClearanceFromBox(path), radius - 1.5f * settings.cellSize) << "radius " << radius;
        // The upper bound catches a bake that erodes too much or a path that swings too wide. With
        // 0.2 m cells, radius 1.0 must give a clearance between 0.7 and 1.8 m.
        EXPECT_LT(ClearanceFromBox(path), radius + 4.0f * settings.cellSize) << "radius " << radius;
    }
}

TEST(NavMeshPath, IsPartialTowardAnUnreachableIslandAndInvalidOffTheMesh) {
    NavMeshGeometry geometry = FloorGeometry(false);
    // A walkable platform 3 m up: its top is floor but no slope leads there.
    geometry.AddBox({0, 1.5f, 0}, {4, 3, 4}, NavMeshArea::Walkable);
    const auto mesh = NavMeshBuilder::Build(geometry);
    ASSERT_NE(mesh, nullptr);

    // Both ends are on the mesh, but on pieces that don't connect. The result is then Partial,
    // with corners that stay on the start's own piece.
    const engine::NavMeshPath partial = mesh->CalculatePath({-8, 0, 0}, {0, 3, 0});
    EXPECT_EQ(partial.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(partial.corners.empty());
    EXPECT_LT(partial.corners.back().y, 0.5f);

    const engine::NavMeshPath invalid = mesh->CalculatePath({-8, 0, 0}, {40, 0, 40});
    EXPECT_EQ(invalid.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(invalid.corners.empty());
}

TEST(NavMeshSample, SnapsToTheNearestMeshPointWithinTheDistance) {
    const auto mesh = NavMeshBuilder::Build(FloorGeometry(true));
    ASSERT_NE(mesh, nullptr);
    struct Case {
        const char* what;
        Vec3 point;
        float maxDistance;
        std::optional<Vec3> expected;
        float tolerance;
    };
    // The floor edge at 10 and the box side at 2 are both eroded by the agent radius (0.5)
    // rounded up to whole cells (0.2), plus up to one more cell where an edge falls between
    // cells: 0.6 to 0.8.
    const float erosion = 0.7f;
    // From (11, 0, 0) the mesh edge near 9.3 is 1.7 m away, inside the reach of 2; from the box
    // centre the nearest mesh is about 2.7 m away, beyond the reach of 1. The 0.15 tolerance
    // covers the spread of 0.6 to 0.8 around 0.7.
    const Case cases[] = {
        {"above open floor", {5, 1, 5}, 2.0f, Vec3(5, 0, 5), 0.05f},
        {"too far above", {5, 3, 5}, 2.0f, std::nullopt, 0},
        {"past the floor edge", {11, 0, 0}, 2.0f, Vec3(10 - erosion, 0, 0), 0.15f},
        {"inside the obstacle, short reach", {0, 0, 0}, 1.0f, std::nullopt, 0},
        {"inside the obstacle, long reach", {1, 0, 0}, 2.0f, Vec3(2 + erosion, 0, 0), 0.15f},
    };
    for (const Case& c : cases) {
        const std::optional<Vec3> got = mesh->SamplePosition(c.point, c.maxDistance);
        // Must stop the test on a mismatch, since both optionals are dereferenced below once `got`
        // holds a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_LT(glm::distance(*got, *c.expected), c.tolerance)
                << c.what << ": " << got->x << ", " << got->y << ", " << got->z;
        }
    }
}

TEST(NavMeshBake, CarvesObstaclesButKeepsWalkableTopsAsFloor) {
    struct Case {
        NavMeshArea area;
        bool topIsFloor;
    };
    for (const Case c :
         {Case{NavMeshArea::NotWalkable, false}, Case{NavMeshArea::Walkable, true}}) {
        NavMeshGeometry geometry = FloorGeometry(false);
        geometry.AddBox({0, 1, 0}, {4, 2, 4}, c.area);
        const auto mesh = NavMeshBuilder::Build(geometry);
        ASSERT_NE(mesh, nullptr);
        // The reach of 0.3 is far less than the 2 m height of the box, so a hit can't come from
        // the floor below.
        const auto top = mesh->SamplePosition({0, 2, 0}, 0.3f);
        EXPECT_EQ(top.has_value(), c.topIsFloor);
        // Holds for both areas: the box stands on the floor and leaves no headroom, so even a
        // walkable box removes the floor it covers.
        EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.3f).has_value()) << "floor under the box";
        EXPECT_TRUE(mesh->SamplePosition({6, 0, 6}, 0.3f).has_value());
    }
}

TEST(NavMeshBake, TakesFloorTrianglesOfEitherWindingAndLeavesOutSteepOnes) {
    const Vec3 quad[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The cross product of the two edges from the first vertex points to +y in this order and to
    // -y in `down`.
    const int up[] = {0, 2, 1, 0, 3, 2};
    const int down[] = {0, 1, 2, 0, 2, 3};
    for (const auto& indices : {std::span<const int>(up), std::span<const int>(down)}) {
        NavMeshGeometry geometry;
        geometry.AddTriangles(quad, indices, NavMeshArea::Walkable);
        const auto mesh = NavMeshBuilder::Build(geometry);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.2f).has_value());
    }

    // A 10 m ramp bakes when it is no steeper than the agent's slope limit.
    struct Ramp {
        float degrees;
        float maxSlope;
        bool walkable;
    };
    // 30 degrees appears with a limit on either side of it, so the outcome must come from the
    // setting and not from the angle alone.
    for (const Ramp r :
         {Ramp{20, 45, true}, Ramp{30, 45, true}, Ramp{30, 25, false}, Ramp{60, 45, false}}) {
        const float rise = 10.0f * std::tan(glm::radians(r.degrees));
        const Vec3 ramp[] = {{-5, 0, -5}, {5, 0, -5}, {5, rise, 5}, {-5, rise, 5}};
        NavMeshGeometry geometry;
        geometry.AddTriangles(ramp, up, NavMeshArea::Walkable);
        NavMeshBuildSettings settings;
        settings.agentMaxSlope = r.maxSlope;
        engine::Log::Capture quiet;
        const auto mesh = NavMeshBuilder::Build(geometry, settings);
        const bool onRamp = mesh && mesh->SamplePosition({0, rise / 2, 0}, 0.3f).has_value();
        EXPECT_EQ(onRamp, r.walkable) << r.degrees << "° ramp, limit " << r.maxSlope;
    }
}

TEST(NavMeshBake, RefusesBadInputWithALoggedError) {
    NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavMeshBuildSettings vertical;
    vertical.agentMaxSlope = 90.0f;
    struct Case {
        const char* what;
        NavMeshGeometry geometry;
        NavMeshBuildSettings settings;
    };
    const Case cases[] = {
        {"no geometry", NavMeshGeometry{}, NavMeshBuildSettings{}},
        {"zero cell size", FloorGeometry(false), zeroCell},
        {"vertical slope limit", FloorGeometry(false), vertical},
    };
    for (const Case& c : cases) {
        engine::Log::Capture capture;
        EXPECT_EQ(NavMeshBuilder::Build(c.geometry, c.settings), nullptr) << c.what;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1) << c.what;
    }
}

TEST(NavMeshGeometry, SkipsMalformedMeshesAndAppliesTheTransform) {
    NavMeshGeometry geometry;
    const Vec3 tri[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 3 is one past the last of the three vertices. The indices before it are valid, so the
    // empty() check below also proves that nothing is kept of a half-good triangle.
    const int outOfRange[] = {0, 1, 3};
    const int notWhole[] = {0, 1};
    {
        engine::Log::Capture capture;
        geometry.AddTriangles(tri, outOfRange, NavMeshArea::Walkable);
        geometry.AddTriangles(tri, notWhole, NavMeshArea::Walkable);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
    }
    EXPECT_TRUE(geometry.empty());

    const int good[] = {0, 1, 2};
    const engine::Mat4 moved = glm::translate(engine::Mat4(1.0f), Vec3(10, 2, -3));
    geometry.AddTriangles(tri, good, NavMeshArea::Walkable, moved);
    EXPECT_EQ(geometry.triangleCount(), 1);
    // The extreme corners move from (0, 0, 0) and (1, 0, 1) to these values. Small whole numbers
    // are exact in float, so plain equality works.
    EXPECT_EQ(geometry.boundsMin(), Vec3(10, 2, -3));
    EXPECT_EQ(geometry.boundsMax(), Vec3(11, 2, -2));
}

}  // namespace
