#pragma once
// Bakes a navmesh out of triangle soup: voxelises the geometry, keeps the floor an agent of the
// given size can stand and walk on, and turns it into polygons (one tile covering the bounds).

#include <memory>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_geometry.h"
#include "platform/nav/nav_mesh_settings.h"

namespace engine {

class NavMeshBuilder {
  public:
    // Null (with a logged error) when the geometry is empty or leaves no walkable floor.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry,
                                          const NavMeshBuildSettings& settings = {});
};

}  // namespace engine
