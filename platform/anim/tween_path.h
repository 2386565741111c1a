#pragma once
// The curve a path tween follows: straight segments or a Catmull-Rom spline through waypoints,
// walked at constant speed (positions are found by distance along the path).

#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };
// Full3D faces along the path in 3D; TopDown2D keeps the facing level (ignores height changes).
enum class PathMode { Full3D, TopDown2D };

class TweenPath {
  public:
    // Samples per spline segment: the spline is walked as a polyline of this many pieces.
    static constexpr int kResolution = 10;

    // Rebuilds the path from `start` through `waypoints`; storage is reused between builds.
    void Build(Vec3 start, std::span<const Vec3> waypoints, PathType type);
    void Clear();

    // Point at `fraction` (0..1, clamped) of the path's length.
    Vec3 PointAt(float fraction) const;
    // Direction of travel at `fraction`, looking `lookAhead` of the length ahead (behind at the
    // end of the path); zero when the path has no length.
    Vec3 DirectionAt(float fraction, float lookAhead) const;
    float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

    std::vector<Vec3> waypoints;  // as given (the start is not included)
    PathType type = PathType::Linear;
    PathMode mode = PathMode::Full3D;
    float lookAhead = -1.0f;  // < 0: orientation is left alone

  private:
    std::vector<Vec3> points_;       // the polyline walked
    std::vector<float> cumulative_;  // length from the start to each point
};

}  // namespace engine
