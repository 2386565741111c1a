/*
 * Runs the Recast pipeline from triangles to a single Detour tile and wraps that tile with a query
 * and a filter in a NavMesh. Build checks the input, MakeConfig turns metres into cells, and
 * TriangleAreas decides which triangles are floor. After that each stage reads the result of the
 * one before: voxels, open space, regions, contours, polygons, height detail, packed tile. A stage
 * that fails ends the bake with null, and the smart pointers free what was built so far.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

// Polygon flag every baked polygon carries, so the default query filter accepts it.
constexpr unsigned short kWalkFlag = 0x01;
// Six is also the most vertices Detour accepts per polygon; dtCreateNavMeshData fails on a larger
// value.
constexpr int kMaxVertsPerPoly = 6;
// Size of the search node pool. A path search that runs out of nodes ends early with a partial
// path.
constexpr int kQueryNodes = 2048;

// Sends Recast's warnings and errors to the engine's log.
class LogContext : public rcContext {
  public:
    // The base constructor switches on both logging and timers, and only logging is handled here.
    LogContext() : rcContext(true) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        const std::string_view text(msg, static_cast<std::size_t>(len));
        // Progress messages match neither category and are dropped.
        if (category == RC_LOG_ERROR) Log::Error("Navmesh bake: {}", text);
        if (category == RC_LOG_WARNING) Log::Warning("Navmesh bake: {}", text);
    }
};

// One deleter for all the Recast types: the overload picks the matching free function, so
// RecastPtr needs no deleter argument per type.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Expects settings that passed SettingsAreValid, since both cell sizes are used as divisors. The
// walkable values come out in whole cells, while the detail sampling values stay in metres.
rcConfig MakeConfig(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Headroom rounds up and climb rounds down, so the grid never promises more than the agent can
    // do. With 0.2 m cells, a height of 2.0 gives 10 cells, and a climb of 0.5 gives 2 cells, not
    // 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    // Rounded up: obstacles rasterise to whole cells, so the clearance ends up between the radius
    // and the radius plus one cell, never less.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-3f));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    const float cellArea = s.cellSize * s.cellSize;
    // Areas are divided by the area of one cell and truncated: 0.3 m² over 0.04 m² is 7 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinArea / cellArea);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeArea / cellArea);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // A spacing under 0.9 cells becomes 0, which turns height sampling off; the default of 6 cells
    // of 0.2 m samples every 1.2 m.
    cfg.detailSampleDist =
        s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    // For a lowest y of 0 and a cell height of 0.2, the grid starts at y = -0.198, so its first
    // boundary lies at 0.002, just above the surface.
    const Vec3 lo = geometry.boundsMin();
    const Vec3 hi = geometry.boundsMax();
    cfg.bmin[0] = lo.x;
    // Recast stands a flat surface on the first voxel boundary above it. Putting the boundaries
    // a hair over whole multiples of the cell height makes floors at such heights (y = 0, 1, 2…)
    // come out where they are, instead of a cell above whenever rounding tips them over.
    cfg.bmin[1] = (std::floor(lo.y / s.cellHeight) - 1.0f) * s.cellHeight + 0.01f * s.cellHeight;
    cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x;
    // Room above the highest surface so an agent standing on it still fits in the grid.
    cfg.bmax[1] = hi.y + s.agentHeight;
    cfg.bmax[2] = hi.z;
    // Needs both bounds filled in first. The resulting height counts cells along z, not upwards,
    // and an extent under half a cell rounds to zero.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The comparisons are phrased so that a NaN in a tested field fails. Keeping the slope under 90
// degrees keeps its cosine above zero in TriangleAreas.
bool SettingsAreValid(const NavMeshBuildSettings& s) {
    return s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentRadius >= 0.0f &&
           s.agentHeight > 0.0f && s.agentMaxClimb >= 0.0f && s.agentMaxSlope >= 0.0f &&
           s.agentMaxSlope < 90.0f;
}

// Walkable triangles are floor where their slope allows it, whichever way they wind; the rest
// are solid but never floor.
std::vector<unsigned char> TriangleAreas(const NavMeshGeometry& geometry, float maxSlopeDegrees) {
    // A face passes when the upward share of its unit normal reaches this cosine. At 45 degrees
    // the limit is about 0.707, so a 30 degree ramp (0.866) is floor and a wall (0) is not.
    const float minUp = std::cos(glm::radians(maxSlopeDegrees));
    const auto verts = geometry.vertexData();
    const auto tris = geometry.indices();
    const auto areas = geometry.areas();
    // Everything starts as solid but not floor, so obstacles, steep faces and degenerate triangles
    // need no further handling.
    std::vector<unsigned char> result(areas.size(), RC_NULL_AREA);
    auto vertex = [&](int i) { return Vec3(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]); };
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (areas[t] != NavMeshArea::Walkable) continue;
        const Vec3 a = vertex(tris[t * 3]);
        const Vec3 n = glm::cross(vertex(tris[t * 3 + 1]) - a, vertex(tris[t * 3 + 2]) - a);
        const float len = glm::length(n);
        // The absolute value makes winding irrelevant, and the length test keeps zero-area
        // triangles out of the division.
        if (len > 0.0f && std::abs(n.y) / len >= minUp) result[t] = RC_WALKABLE_AREA;
    }
    return result;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavMeshGeometry& geometry,
                                               const NavMeshBuildSettings& settings) {
    if (geometry.empty()) {
        Log::Error("Navmesh bake: no geometry was given");
        return nullptr;
    }
    if (!SettingsAreValid(settings)) {
        Log::Error("Navmesh bake: settings out of range (cell {}x{}, agent r {} h {}, slope {})",
                   settings.cellSize, settings.cellHeight, settings.agentRadius,
                   settings.agentHeight, settings.agentMaxSlope);
        return nullptr;
    }
    LogContext ctx;
    const rcConfig cfg = MakeConfig(geometry, settings);
    // Happens for a lone wall that lies along the x or z axis: one side of the grid has no cells.
    if (cfg.width <= 0 || cfg.height <= 0) {
        Log::Error("Navmesh bake: the geometry has no extent on the ground plane");
        return nullptr;
    }

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        Log::Error("Navmesh bake: cannot make a {}x{} voxel grid", cfg.width, cfg.height);
        return nullptr;
    }
    const std::vector<unsigned char> areas = TriangleAreas(geometry, settings.agentMaxSlope);
    // The climb serves as merge threshold here: where overlapping spans have tops within that many
    // cells of each other, the merged span keeps the walkable mark.
    if (!rcRasterizeTriangles(&ctx, geometry.vertexData().data(), geometry.vertexCount(),
                              geometry.indices().data(), areas.data(), geometry.triangleCount(),
                              *solid, cfg.walkableClimb)) {
        return nullptr;
    }
    // Must run before the ledge filter. It makes low steps such as kerbs walkable again, which
    // would otherwise undo the removal of ledges.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return nullptr;
    }
    // The compact field holds all that later stages read, so the voxel grid is released early to
    // lower peak memory.
    solid.reset();
    // Erosion comes first so that regions form only where the agent's centre may be, and the
    // regions are grown from the distance field. The 0 is the border size: a single tile has no
    // neighbours to overlap.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return nullptr;
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return nullptr;
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact field, which therefore has to live until this point.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return nullptr;
    }
    // Recast reports success even with no polygons, so the empty result is caught here, where the
    // log can name the likely cause.
    if (polys->npolys == 0) {
        Log::Error("Navmesh bake: no walkable floor is left for an agent of radius {} height {}",
                   settings.agentRadius, settings.agentHeight);
        return nullptr;
    }
    // Vertex indices are 16 bits wide and 0xffff marks an unused slot, so 65534 vertices is the
    // most that passes.
    if (polys->nverts >= 0xffff) {
        Log::Error("Navmesh bake: {} vertices is more than one tile holds; use bigger cells",
                   polys->nverts);
        return nullptr;
    }
    // Recast leaves the flags at zero, and a polygon with no flags is refused by the query filter.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // The packed vertices are cell offsets from this origin, so the bounds must be those of the
    // polygon mesh.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Nearest-polygon queries use the tree to avoid testing every polygon in the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navmesh bake: Detour could not pack the polygons");
        return nullptr;
    }

    std::unique_ptr<NavMesh> result(new NavMesh());
    result->mesh_.reset(dtAllocNavMesh());
    // The flag hands the buffer to the mesh, which frees it along with the tile.
    if (!result->mesh_ || dtStatusFailed(result->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh took ownership only if init succeeded
        Log::Error("Navmesh bake: Detour could not load the tile");
        return nullptr;
    }
    // The query keeps a plain pointer to the mesh, so the two must stay together in the result.
    result->query_.reset(dtAllocNavMeshQuery());
    if (!result->query_ || dtStatusFailed(result->query_->init(result->mesh_.get(), kQueryNodes))) {
        Log::Error("Navmesh bake: cannot make a query on the mesh");
        return nullptr;
    }
    result->filter_ = std::make_unique<dtQueryFilter>();
    result->settings_ = settings;
    // These are the bounds of the grid, which reach below the lowest vertex and above the highest
    // one.
    result->boundsMin_ = Vec3(polys->bmin[0], polys->bmin[1], polys->bmin[2]);
    result->boundsMax_ = Vec3(polys->bmax[0], polys->bmax[1], polys->bmax[2]);
    return result;
}

}  // namespace engine
