#pragma once
// Triangle soup in world space that a navmesh is baked from. Each triangle carries an area:
// walkable triangles become floor where their slope allows it; not-walkable ones are solid
// obstacles that cut a hole in whatever floor they stand on.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class NavMeshArea : std::uint8_t { Walkable, NotWalkable };

class NavMeshGeometry {
  public:
    // Adds triangles (three indices each) after moving the vertices by `toWorld`.
    // Indices out of range or a count that is not a multiple of three are logged and skipped.
    void AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                      NavMeshArea area, const Mat4& toWorld = Mat4(1.0f));
    // Adds the twelve triangles of a box given by its centre and size in the space of `toWorld`.
    void AddBox(Vec3 center, Vec3 size, NavMeshArea area, const Mat4& toWorld = Mat4(1.0f));
    void Clear();

    std::span<const float> vertexData() const { return vertices_; }  // x, y, z per vertex
    std::span<const int> indices() const { return indices_; }
    std::span<const NavMeshArea> areas() const { return areas_; }  // one per triangle
    int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    int triangleCount() const { return static_cast<int>(areas_.size()); }
    bool empty() const { return areas_.empty(); }
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }

  private:
    int AddVertex(Vec3 p);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<NavMeshArea> areas_;
    Vec3 min_{0, 0, 0};
    Vec3 max_{0, 0, 0};
};

}  // namespace engine
