#pragma once
// Marks an object's shape as static geometry for the navmesh bake: a box or a triangle mesh in
// the object's local space, walkable (floor, ramps, platform tops) or not walkable (an obstacle
// whose footprint is cut out of the floor). The object's Transform is applied when baking, so
// moving a source after the bake changes nothing until the next bake.

#include <span>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/nav/nav_mesh_geometry.h"

namespace engine {

class NavMeshSource : public Behaviour {
  public:
    enum class Shape { Box, Mesh };

    NavMeshArea area = NavMeshArea::Walkable;

    // A box of `size` centred at `center` (local space). A new source is a unit box.
    void SetBox(Vec3 center, Vec3 size);
    // A triangle mesh (three indices per triangle, any winding), copied into the source.
    void SetMesh(std::span<const Vec3> vertices, std::span<const int> indices);

    Shape shape() const { return shape_; }
    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }

    // Adds this source's triangles, in world space, to `geometry`.
    void AppendTo(NavMeshGeometry& geometry) const;

  private:
    Shape shape_ = Shape::Box;
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
