#pragma once
// How a navmesh is baked: the voxel grid, the agent it is made for, and how polygons are shaped.
// Lengths are metres, the slope is degrees.

namespace engine {

struct NavMeshBuildSettings {
    // Voxel grid: smaller cells follow obstacles more closely but bake more slowly.
    float cellSize = 0.2f;
    float cellHeight = 0.2f;
    // The agent the walkable area is eroded for: every point of the mesh leaves room for it.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    // Regions smaller than this area (m²) are dropped; smaller than the merge area are merged.
    float regionMinArea = 0.3f;
    float regionMergeArea = 8.0f;
    // Polygon outlines: longest edge and how far the outline may stray from the voxel border.
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    // Height detail: sample spacing in cells and the largest height error allowed.
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
};

}  // namespace engine
