/*
 * Gathers triangles into flat vertex, index and area arrays that Recast can read directly. AddBox
 * builds corners and goes through AddTriangles, which checks a whole mesh before storing any of
 * it, so a refused mesh leaves no trace. AddVertex keeps the bounds in step with the vertices.
 */
#include "platform/nav/nav_mesh_geometry.h"

#include <array>

#include "platform/core/log.h"

namespace engine {

int NavMeshGeometry::AddVertex(Vec3 p) {
    // The first vertex replaces the zero bounds; merging with them would stretch a mesh at x 10 to
    // 20 back to 0.
    if (vertices_.empty()) {
        min_ = max_ = p;
    } else {
        min_ = glm::min(min_, p);
        max_ = glm::max(max_, p);
    }
    vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
    return vertexCount() - 1;
}

void NavMeshGeometry::AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                                   NavMeshArea area, const Mat4& toWorld) {
    if (indices.size() % 3 != 0) {
        Log::Error("NavMeshGeometry: {} indices is not a whole number of triangles; skipped",
                   indices.size());
        return;
    }
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            Log::Error("NavMeshGeometry: index {} is outside the {} vertices; mesh skipped", index,
                       vertices.size());
            return;
        }
    }
    // Indices are local to each mesh and are shifted past the vertices already stored: with 8
    // present, index 2 becomes 10.
    const int base = vertexCount();
    vertices_.reserve(vertices_.size() + vertices.size() * 3);
    for (Vec3 v : vertices)
        AddVertex(Vec3(toWorld * Vec4(v, 1.0f)));
    indices_.reserve(indices_.size() + indices.size());
    for (int index : indices)
        indices_.push_back(base + index);
    areas_.insert(areas_.end(), indices.size() / 3, area);
}

void NavMeshGeometry::AddBox(Vec3 center, Vec3 size, NavMeshArea area, const Mat4& toWorld) {
    const Vec3 h = size * 0.5f;
    // Corners: bit 0 picks +x, bit 1 +y, bit 2 +z.
    std::array<Vec3, 8> corners;
    // For example, i = 6 has bits 1 and 2 set, giving the corner at -x, +y, +z.
    for (int i = 0; i < 8; ++i) {
        corners[i] =
            center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    }
    // Two triangles per face; only the slope of a face matters to the bake, not its winding.
    static constexpr std::array<int, 36> kFaces = {
        2, 6, 7, 2, 7, 3,  // top (+y)
        0, 1, 5, 0, 5, 4,  // bottom (-y)
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
    };
    AddTriangles(corners, kFaces, area, toWorld);
}

void NavMeshGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    areas_.clear();
    min_ = max_ = Vec3(0, 0, 0);
}

}  // namespace engine
