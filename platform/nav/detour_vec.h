#pragma once
// Conversions between engine vectors and the float triples Recast and Detour take.
// Both use x right, y up; no axis needs flipping.

#include "platform/core/math.h"

namespace engine::nav_detail {

struct Float3 {
    float v[3];
    operator const float*() const { return v; }
    operator float*() { return v; }
};

inline Float3 ToDetour(Vec3 p) {
    return {{p.x, p.y, p.z}};
}

inline Vec3 FromDetour(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace engine::nav_detail
