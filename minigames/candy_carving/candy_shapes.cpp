#include "minigames/candy_carving/candy_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::candy {
namespace {

using engine::Vec2;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kReach = 0.97f;  // the farthest point of every shape from the centre

// A star-shaped outline from its distance to the origin at each angle.
template <typename Radius>
std::vector<Vec2> Polar(int samples, Radius radius) {
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(samples));
    for (int k = 0; k < samples; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(samples);
        const float r = radius(a);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// Adds the points of the segment from `a` to `b` (without `b`), `steps` of them.
void Segment(std::vector<Vec2>& out, Vec2 a, Vec2 b, int steps) {
    for (int k = 0; k < steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        out.push_back(a + (b - a) * t);
    }
}

std::vector<Vec2> Diamond() {
    std::vector<Vec2> out;
    const Vec2 corners[] = {{0.7f, 0.0f}, {0.0f, 0.98f}, {-0.7f, 0.0f}, {0.0f, -0.98f}};
    for (int k = 0; k < 4; ++k)
        Segment(out, corners[k], corners[(k + 1) % 4], 24);
    return out;
}

// The classic heart curve, scaled to fit and moved so that its centre sees every point.
std::vector<Vec2> Heart() {
    std::vector<Vec2> out;
    constexpr int kSamples = 160;
    for (int k = 0; k < kSamples; ++k) {
        // From the bottom tip round the right lobe, the dip, the left lobe, back to the tip.
        const float t = kPi + 2.0f * kPi * static_cast<float>(k) / static_cast<float>(kSamples);
        const float s = std::sin(t);
        const float x = 16.0f * s * s * s;
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // Mirrored, so that the loop runs counter-clockwise.
        out.push_back({-x / 17.0f, y / 17.0f + 0.12f});
    }
    return out;
}

// A round drop with its point up: a circle and the two lines from the tip that touch it.
std::vector<Vec2> Drop() {
    const Vec2 centre{0.0f, -0.3f};
    const float radius = 0.62f;
    const Vec2 tip{0.0f, 0.97f};
    const float half =
        std::acos(radius / (tip.y - centre.y));  // tangent points, seen from the centre
    const float up = kPi / 2.0f;
    auto onCircle = [&](float a) {
        return centre + Vec2{radius * std::cos(a), radius * std::sin(a)};
    };
    std::vector<Vec2> loop;
    Segment(loop, onCircle(up - half), tip, 20);
    Segment(loop, tip, onCircle(up + half), 20);
    constexpr int kArc = 120;
    const float sweep = 2.0f * kPi - 2.0f * half;
    for (int k = 0; k < kArc; ++k) {
        loop.push_back(
            onCircle(up + half + sweep * static_cast<float>(k) / static_cast<float>(kArc)));
    }
    return loop;
}

std::vector<Vec2> Flower() {
    return Polar(240, [](float a) { return 0.76f + 0.2f * std::cos(6.0f * a + kPi / 2.0f); });
}

// A round head with two pointed ears.
std::vector<Vec2> Cat() {
    return Polar(240, [](float a) {
        float r = 0.66f;
        for (float ear : {kPi / 3.2f, kPi - kPi / 3.2f}) {
            const float d = std::fabs(a - ear) / 0.36f;
            if (d < 1.0f) r += 0.32f * (1.0f - d);
        }
        return r;
    });
}

// A fish swimming to the right: an oval body and a forked tail.
std::vector<Vec2> Fish() {
    const Vec2 centre{0.18f, 0.0f};
    const float a = 0.62f, b = 0.5f;
    const float joinX = -0.34f;
    // The body's angle (about its own centre) where it meets the tail.
    const float join = std::acos((joinX - centre.x) / a);
    std::vector<Vec2> out;
    constexpr int kBody = 150;
    // Upper joint, forward over the nose, to the lower joint (clockwise about the body), then
    // reversed below so the whole loop runs counter-clockwise.
    for (int k = 0; k <= kBody; ++k) {
        const float t = -join + 2.0f * join * static_cast<float>(k) / static_cast<float>(kBody);
        out.push_back(centre + Vec2{a * std::cos(t), b * std::sin(t)});
    }
    const Vec2 upperJoint = out.back();
    const Vec2 lowerJoint = out.front();
    const Vec2 upperTip{-0.92f, 0.44f};
    const Vec2 notch{-0.7f, 0.0f};
    const Vec2 lowerTip{-0.92f, -0.44f};
    Segment(out, upperJoint, upperTip, 12);
    Segment(out, upperTip, notch, 10);
    Segment(out, notch, lowerTip, 10);
    Segment(out, lowerTip, lowerJoint, 12);
    out.erase(out.begin() + kBody);  // upperJoint was pushed twice (arc end, segment start)
    return out;
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

std::string_view ShapeName(int index) {
    static constexpr std::string_view kNames[kShapeCount] = {"diamond", "heart", "drop",
                                                             "flower",  "cat",   "fish"};
    return index >= 0 && index < kShapeCount ? kNames[index] : std::string_view{};
}

std::vector<Vec2> ShapeOutline(int index) {
    std::vector<Vec2> shape;
    switch (index) {
        case 0:
            shape = Diamond();
            break;
        case 1:
            shape = Heart();
            break;
        case 2:
            shape = Drop();
            break;
        case 3:
            shape = Flower();
            break;
        case 4:
            shape = Cat();
            break;
        case 5:
            shape = Fish();
            break;
        default:
            return {};
    }
    // Every shape reaches the same distance from the centre at its farthest point, so all the
    // candies leave the same rim of waste.
    float farthest = 0.0f;
    for (const Vec2& p : shape)
        farthest = std::max(farthest, std::sqrt(p.x * p.x + p.y * p.y));
    if (farthest > 0.0f) {
        for (Vec2& p : shape)
            p = p * (kReach / farthest);
    }
    return shape;
}

bool IsStarShaped(std::span<const Vec2> polygon) {
    if (polygon.size() < 3) return false;
    float turned = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 p = polygon[i];
        const Vec2 q = polygon[(i + 1) % polygon.size()];
        if (Cross(p, q) <= 0.0f) return false;  // a step clockwise (or through the origin)
        turned += std::atan2(Cross(p, q), p.x * q.x + p.y * q.y);
    }
    return std::fabs(turned - 2.0f * kPi) < 1e-3f;
}

float RayDistance(std::span<const Vec2> polyline, float angle, bool farthest) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    float best = farthest ? 0.0f : std::numeric_limits<float>::infinity();
    bool found = false;
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        const Vec2 p = polyline[i];
        const Vec2 e = polyline[(i + 1) % polyline.size()] - p;
        const float denom = Cross(d, e);
        if (std::fabs(denom) < 1e-9f) continue;
        // origin + d*t = p + e*s
        const float t = Cross(p, e) / denom;
        const float s = Cross(p, d) / denom;
        // A ray through a vertex must meet one of its two edges despite rounding.
        if (t <= 0.0f || s < -1e-5f || s > 1.0f + 1e-5f) continue;
        found = true;
        best = farthest ? std::max(best, t) : std::min(best, t);
    }
    return found ? best : 0.0f;
}

std::vector<Vec2> Offset(std::span<const Vec2> polygon, float distance) {
    std::vector<Vec2> out;
    const std::size_t n = polygon.size();
    out.reserve(n);
    auto normal = [&](std::size_t i) {
        const Vec2 e = polygon[(i + 1) % n] - polygon[i];
        const float len = std::sqrt(e.x * e.x + e.y * e.y);
        return len > 0.0f ? Vec2{e.y / len, -e.x / len} : Vec2{0, 0};  // outward for CCW
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 m = normal((i + n - 1) % n) + normal(i);
        const float len = std::sqrt(m.x * m.x + m.y * m.y);
        m = len > 1e-6f ? m / len : normal(i);
        out.push_back(polygon[i] + m * distance);
    }
    return out;
}

float SignedArea(std::span<const Vec2> polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return 0.5f * twice;
}

}  // namespace game::candy
