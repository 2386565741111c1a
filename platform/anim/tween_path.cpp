/*
 * Turns waypoints into a polyline with a running length per point, then answers queries by
 * distance, so equal steps in fraction cover equal lengths however unevenly the points lie. Build
 * must run before PointAt or DirectionAt give anything but zero. points_ and cumulative_ always
 * have the same size.
 */
#include "platform/anim/tween_path.h"

#include <algorithm>

namespace engine {
namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void TweenPath::Clear() {
    waypoints.clear();
    points_.clear();
    cumulative_.clear();
    lookAhead = -1.0f;
    type = PathType::Linear;
    mode = PathMode::Full3D;
}

void TweenPath::Build(Vec3 start, std::span<const Vec3> through, PathType pathType) {
    points_.clear();
    cumulative_.clear();
    points_.push_back(start);
    if (pathType == PathType::Linear || through.size() < 1) {
        points_.insert(points_.end(), through.begin(), through.end());
    } else {
        // Control points: start, waypoints, with the ends doubled so the spline passes every one.
        const std::size_t n = through.size() + 1;
        auto control = [&](std::ptrdiff_t i) {
            i = std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1);
            return i == 0 ? start : through[static_cast<std::size_t>(i - 1)];
        };
        for (std::size_t seg = 0; seg + 1 < n; ++seg) {
            const auto i = static_cast<std::ptrdiff_t>(seg);
            // Starts at 1 because the segment's first point is already stored. Two waypoints make
            // two segments, so 1 + 2 * 10 = 21 points.
            for (int k = 1; k <= kResolution; ++k) {
                const float t = static_cast<float>(k) / kResolution;
                points_.push_back(
                    CatmullRom(control(i - 1), control(i), control(i + 1), control(i + 2), t));
            }
        }
    }
    cumulative_.reserve(points_.size());
    float total = 0.0f;
    cumulative_.push_back(0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        total += glm::length(points_[i] - points_[i - 1]);
        cumulative_.push_back(total);
    }
}

Vec3 TweenPath::PointAt(float fraction) const {
    if (points_.empty()) return Vec3(0.0f);
    const float total = Length();
    if (points_.size() == 1 || total <= 0.0f) return points_.back();
    const float distance = std::clamp(fraction, 0.0f, 1.0f) * total;
    // Finds the first point beyond the distance. With lengths 0, 2, 6 and fraction 0.5 the
    // distance is 3, so i = 2 and u = (3 - 2) / 4 = 0.25.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    // At fraction 1 no point lies beyond the distance.
    if (it == cumulative_.end()) return points_.back();
    const auto i = static_cast<std::size_t>(it - cumulative_.begin());  // i >= 1
    const float span = cumulative_[i] - cumulative_[i - 1];
    const float u = span > 0.0f ? (distance - cumulative_[i - 1]) / span : 1.0f;
    return points_[i - 1] + (points_[i] - points_[i - 1]) * u;
}

Vec3 TweenPath::DirectionAt(float fraction, float ahead) const {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    ahead = std::max(ahead, 1e-4f);
    Vec3 direction = PointAt(std::min(fraction + ahead, 1.0f)) - PointAt(fraction);
    // At the end of the path both points coincide, so the direction is taken from behind. The
    // result is not normalized.
    if (glm::dot(direction, direction) < 1e-12f) {
        direction = PointAt(fraction) - PointAt(std::max(fraction - ahead, 0.0f));
    }
    if (mode == PathMode::TopDown2D) direction.y = 0.0f;
    return direction;
}

}  // namespace engine
