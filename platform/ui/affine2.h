#pragma once
// A 2D affine map (rotation, scale, shear and offset) from a UI element's own frame to screen
// pixels. Columns: where the local x and y axes point, and where the local origin lands.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/math.h"
#include "platform/render/draw2d.h"

namespace engine {

struct Affine2 {
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
    Vec2 origin{0, 0};

    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    Vec2 ApplyVector(Vec2 v) const { return axisX * v.x + axisY * v.y; }
    // this ∘ inner: first `inner`, then this.
    Affine2 Then(const Affine2& inner) const {
        return {ApplyVector(inner.axisX), ApplyVector(inner.axisY), Apply(inner.origin)};
    }
    bool IsAxisAligned() const { return axisX.y == 0 && axisY.x == 0; }
    float Determinant() const { return axisX.x * axisY.y - axisY.x * axisX.y; }
    // Screen point back to the local frame; false when the map squashes everything flat.
    bool Invert(Vec2 screen, Vec2& local) const {
        const float det = Determinant();
        if (std::abs(det) < 1e-12f) return false;
        const Vec2 d = screen - origin;
        local = {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
        return true;
    }
    // Corners of a local rect: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> Corners(const Rect& r) const {
        return {Apply({r.x, r.y}), Apply({r.x + r.width, r.y}),
                Apply({r.x + r.width, r.y + r.height}), Apply({r.x, r.y + r.height})};
    }
    // Screen-aligned bounds of a local rect.
    Rect Bounds(const Rect& r) const {
        const auto c = Corners(r);
        Vec2 lo = c[0], hi = c[0];
        for (const Vec2& p : c) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

inline Rect IntersectRects(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

inline bool RectsOverlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

}  // namespace engine
