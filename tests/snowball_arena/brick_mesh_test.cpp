// The floor brick's mesh seen from above: the top's colour in the middle, the rim's round it,
// nothing facing down, and few triangles (a few hundred bricks fill the screen).

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "minigames/snowball_arena/sutdat_floor.h"
#include "platform/render/mesh.h"

namespace game::test {
namespace {

using engine::Vec3;
using engine::Vec4;

// The colour of the highest up-facing triangle over (x, z), as a camera straight above sees it.
std::optional<Vec4> SeenFromAbove(const engine::Mesh& mesh, float x, float z) {
    const auto& v = mesh.vertices();
    const auto& c = mesh.colors();
    const auto& idx = mesh.triangles();
    std::optional<Vec4> seen;
    float highest = -1e9f;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
        // Clockwise from above is the front face: the y of (b - a) x (d - a) is positive.
        const float cross = (b.z - a.z) * (d.x - a.x) - (b.x - a.x) * (d.z - a.z);
        if (cross <= 1e-9f) continue;
        const auto side = [&](Vec3 p, Vec3 q) {
            return (q.z - p.z) * (x - p.x) - (q.x - p.x) * (z - p.z);
        };
        if (side(a, b) < 0 || side(b, d) < 0 || side(d, a) < 0) continue;
        const float y = (a.y + b.y + d.y) / 3.0f;
        if (y > highest) {
            highest = y;
            seen = c[idx[i]];
        }
    }
    return seen;
}

TEST(SutDatBrickMesh, FromAboveTheTopIsRimmedAndTheMeshIsLean) {
    const float radius = 1.0f, rim = 0.13f;
    const Vec4 top{0.9f, 0.9f, 1.0f, 1}, edge{0.4f, 0.5f, 0.8f, 1};
    const auto mesh = HexBrickMesh(radius, 0.0f, 0.3f, rim, top, edge);
    struct Probe {
        const char* where;
        float x, z;
        std::optional<Vec4> colour;
    };
    const float inner = radius * (1.0f - rim);
    const Probe probes[] = {
        {"middle", 0.0f, 0.0f, top},
        {"near the middle's corner", 0.0f, inner * 0.95f, top},
        {"on the rim at a corner", 0.0f, (inner + radius) * 0.5f, edge},
        {"on the rim at a flat side", (inner + radius) * 0.5f * std::sqrt(3.0f) / 2.0f, 0.0f, edge},
        {"outside", 0.0f, radius * 1.1f, std::nullopt},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        const std::optional<Vec4> seen = SeenFromAbove(*mesh, p.x, p.z);
        ASSERT_EQ(seen.has_value(), p.colour.has_value());
        if (seen) {
            EXPECT_EQ(*seen, *p.colour);
        }
    }
    // The top in 8 triangles and six sides in 12.
    EXPECT_LE(mesh->triangles().size() / 3, 20u);
    EXPECT_NEAR(mesh->bounds().extents.y, 0.15f, 0.01f);
}

}  // namespace
}  // namespace game::test
