#pragma once
// A baked navigation mesh and the queries on it: snapping a point to the mesh and finding a path.
// Made by NavMeshBuilder; owned by NavMeshSystem while a scene uses it.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh_settings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

enum class NavMeshPathStatus {
    Complete,  // reaches the target
    Partial,   // ends at the reachable point closest to the target
    Invalid,   // no path: an end is off the mesh
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vec3> corners;  // start, turning points, end (empty when invalid)

    float Length() const;
};

class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The point of the mesh nearest to `point`, if one lies within `maxDistance`.
    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;
    // The shortest path between the mesh points nearest to `from` and `to`. Ends are looked for
    // within `searchExtents` (half sizes of a box) of the given points.
    NavMeshPath CalculatePath(Vec3 from, Vec3 to) const;

    int polygonCount() const;
    const NavMeshBuildSettings& settings() const { return settings_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    // Half sizes of the box searched around a point that should lie on the mesh (path ends,
    // destinations, agents joining): the agent's radius and climb leave points that far off.
    Vec3 searchExtents{2.0f, 4.0f, 2.0f};

    // --- Detour access for the agent crowd of this layer
    dtNavMesh& detourMesh() const { return *mesh_; }
    dtNavMeshQuery& detourQuery() const { return *query_; }
    const dtQueryFilter& detourFilter() const { return *filter_; }

  private:
    friend class NavMeshBuilder;
    NavMesh() = default;

    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshBuildSettings settings_;
    Vec3 boundsMin_{0, 0, 0};
    Vec3 boundsMax_{0, 0, 0};
};

}  // namespace engine
