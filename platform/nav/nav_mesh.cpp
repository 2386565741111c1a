/*
 * Answers point and path queries on a Detour navmesh. A path is found in three stages: both ends
 * are snapped to polygons, findPath gives the chain of polygons between them, and findStraightPath
 * pulls that chain into corner points. The queries share query_, whose search state changes even
 * though the methods are const, so they must not run on several threads at once.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>

#include "platform/nav/detour_vec.h"

namespace engine {

using nav_detail::FromDetour;
using nav_detail::ToDetour;

namespace {
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
}  // namespace

float NavMeshPath::Length() const {
    float total = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

// Detour allocates with its own allocator, so the mesh has to go back through the matching free
// call, not delete.
void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

// Defaulted here because destroying filter_ needs the full dtQueryFilter type, which the header
// only declares. Members go in reverse order, so the query is freed before the mesh it points to.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *mesh_;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Unused tile slots have no header.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
    // Written as a negated test so that NaN is turned away along with negative distances.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    // Extents are half sizes. With maxDistance 1, a mesh point 0.9 away on both x and y is inside
    // the box but about 1.27 from the centre, so the distance check below drops it.
    const auto extents = ToDetour(Vec3(maxDistance));
    dtPolyRef ref = 0;
    auto nearest = ToDetour(point);
    if (dtStatusFailed(
            query_->findNearestPoly(ToDetour(point), extents, filter_.get(), &ref, nearest)) ||
        ref == 0) {
        return std::nullopt;
    }
    const Vec3 found = FromDetour(nearest);
    // The search box reaches into its corners; keep only points inside the sphere.
    if (glm::distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

NavMeshPath NavMesh::CalculatePath(Vec3 from, Vec3 to) const {
    NavMeshPath path;
    const auto extents = ToDetour(searchExtents);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    auto start = ToDetour(from);
    auto end = ToDetour(to);
    query_->findNearestPoly(ToDetour(from), extents, filter_.get(), &startRef, start);
    query_->findNearestPoly(ToDetour(to), extents, filter_.get(), &endRef, end);
    // A ref stays 0 when no polygon lies within searchExtents. The returned path still has its
    // default Invalid status and no corners.
    if (startRef == 0 || endRef == 0) return path;

    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    const dtStatus status = query_->findPath(startRef, endRef, start, end, filter_.get(),
                                             polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;

    // A partial search ends on the polygon nearest the target: aim at the point on it instead.
    Vec3 target = FromDetour(end);
    if (polys[polyCount - 1] != endRef) {
        auto closest = ToDetour(target);
        query_->closestPointOnPoly(polys[polyCount - 1], end, closest, nullptr);
        target = FromDetour(closest);
    }
    // Corners are packed as x, y, z triples, so corner 2 starts at index 6.
    std::array<float, kMaxCorners * 3> corners{};
    int cornerCount = 0;
    query_->findStraightPath(start, ToDetour(target), polys.data(), polyCount, corners.data(),
                             nullptr, nullptr, &cornerCount, kMaxCorners);
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(FromDetour(&corners[i * 3]));
    const bool partial =
        polys[polyCount - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    path.status = path.corners.empty() ? NavMeshPathStatus::Invalid
                  : partial            ? NavMeshPathStatus::Partial
                                       : NavMeshPathStatus::Complete;
    return path;
}

}  // namespace engine
