/*
 * Keeps one shape in local space and, when asked, passes it to the geometry with the object's
 * current matrix.
 */
#include "platform/nav/nav_mesh_source.h"

#include "platform/core/game_object.h"

namespace engine {

void NavMeshSource::SetBox(Vec3 center, Vec3 size) {
    shape_ = Shape::Box;
    center_ = center;
    size_ = size;
    // The mesh copy is dropped, since AppendTo reads only the box now.
    vertices_.clear();
    indices_.clear();
}

void NavMeshSource::SetMesh(std::span<const Vec3> vertices, std::span<const int> indices) {
    // The box values stay as they were and are ignored for a mesh.
    shape_ = Shape::Mesh;
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.assign(indices.begin(), indices.end());
}

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
    const Mat4& toWorld = transform().localToWorldMatrix();
    if (shape_ == Shape::Box) {
        geometry.AddBox(center_, size_, area, toWorld);
    } else {
        geometry.AddTriangles(vertices_, indices_, area, toWorld);
    }
}

}  // namespace engine
