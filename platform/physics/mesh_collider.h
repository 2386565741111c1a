#pragma once
// A collider made of triangles given as vertices plus three indices per triangle (the render
// layer's meshes hand over their arrays). A concave mesh suits static and kinematic objects;
// a convex one (the hull of the vertices) may also move dynamically and be a trigger.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    void SetMesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    std::size_t triangleCount() const { return indices_.size() / 3; }

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

  private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool convex_ = false;
};

}  // namespace engine
