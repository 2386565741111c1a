/*
 * Copies a triangle list and builds a Bullet shape from it on request: a hull of the used vertices
 * when convex, otherwise a triangle mesh with a bounding volume tree. SetMesh drops bad triangles
 * up front, so MakeShape can index the vertices without checks and rely on whole groups of three.
 */
#include "platform/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Keeps the triangle data alive exactly as long as the shape that points into it.
struct TriangleData {
    std::unique_ptr<btTriangleMesh> mesh;
};

// Base classes are constructed in the order listed and destroyed in reverse. TriangleData must
// stay first: the tree is built from the mesh in the second base's constructor, and the mesh must
// outlive that base.
class OwningTriangleMeshShape : private TriangleData, public btBvhTriangleMeshShape {
  public:
    explicit OwningTriangleMeshShape(std::unique_ptr<btTriangleMesh> data)
        : TriangleData{std::move(data)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.clear();
    // Drops a trailing partial triangle: 8 indices give 8 - 2 = 6, so two triangles are read.
    const std::size_t whole = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size()) {
            Log::Warning("MeshCollider::SetMesh: triangle {} indexes past the vertices; skipped",
                         i / 3);
            continue;
        }
        indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (indices_.empty()) Log::Warning("MeshCollider on '{}' got no whole triangle", name());
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vec3 scale) const {
    if (indices_.empty()) return nullptr;  // joins once SetMesh gives it triangles
    const btVector3 scaling(scale.x, scale.y, scale.z);
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Walks the indices rather than the vertices, so points no kept triangle uses cannot widen
        // the hull. A shared vertex is added again without changing the shape.
        for (std::uint32_t index : indices_) {
            const Vec3 v = vertices_[index];
            // Passing false puts off the bounds update, which recalcLocalAabb then does once for
            // all points.
            hull->addPoint(btVector3(v.x, v.y, v.z), false);
        }
        hull->recalcLocalAabb();
        hull->setLocalScaling(scaling);
        // Bullet grows hulls by their margin; keep it small so the hull is the mesh's size.
        hull->setMargin(0.005f);
        return hull;
    }
    auto data = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        const Vec3 a = vertices_[indices_[i]];
        const Vec3 b = vertices_[indices_[i + 1]];
        const Vec3 c = vertices_[indices_[i + 2]];
        data->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z),
                          btVector3(c.x, c.y, c.z));
    }
    auto shape = std::make_unique<OwningTriangleMeshShape>(std::move(data));
    shape->setLocalScaling(scaling);
    return shape;
}

}  // namespace engine
