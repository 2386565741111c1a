#pragma once
// The six shapes pressed into the candies, drawn in code: a diamond, a heart and a drop for the
// first season, a flower, a cat's head and a fish for the later ones. Each is a closed polygon
// in unit coordinates (x right, y up, the candy's centre at the origin, nothing farther than 1
// from it) that every ray from the origin crosses exactly once, so the candy can be cut into
// rings and sectors around its centre.

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace game::candy {

inline constexpr int kShapeCount = 6;

// "diamond", "heart", "drop", "flower", "cat", "fish"; "" for an index out of range.
std::string_view ShapeName(int index);

// The outline of shape `index` (0..5), counter-clockwise; empty for an index out of range.
std::vector<engine::Vec2> ShapeOutline(int index);

// Whether the vertices, seen from the origin, turn strictly counter-clockwise once round: then
// every ray from the origin crosses the polygon once.
bool IsStarShaped(std::span<const engine::Vec2> polygon);

// Where the ray from the origin at `angle` (radians, from +x toward +y) crosses the closed
// polyline: the nearest crossing, or the farthest one; 0 when it crosses nowhere.
float RayDistance(std::span<const engine::Vec2> polyline, float angle, bool farthest);

// The polyline moved `distance` along its outward normals (negative: inward). Corners are
// mitred with the mean of the two edge normals.
std::vector<engine::Vec2> Offset(std::span<const engine::Vec2> polygon, float distance);

// Area of a closed polygon (positive when counter-clockwise).
float SignedArea(std::span<const engine::Vec2> polygon);

}  // namespace game::candy
