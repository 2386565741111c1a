/*
 * Turns a pressed shape into the solid pieces of a candy by working in angle and distance from the
 * centre. ProfileFor samples the shape's line and the band's two edges as distances per angle;
 * CutCandy then picks angle ranges and pairs of curves, and Prism sweeps each pair into a solid
 * through PieceBuilder. Neighbours share a curve and each gives up half a seam along it, which is
 * what leaves the gaps. Points stay in the candy's frame until Finish, the last step of a piece,
 * moves them round its own centre.
 */
#include "minigames/candy_carving/candy_pieces.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "minigames/candy_carving/candy_shapes.h"

namespace game::candy {
namespace {

using engine::Vec2;
using engine::Vec3;
constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

Vec3 Cross3(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot3(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length3(Vec3 a) {
    return std::sqrt(Dot3(a, a));
}

// Builds one piece's arrays in the candy's frame; Finish moves them round its centre.
class PieceBuilder {
  public:
    PieceBuilder(PieceGeometry& piece, float radius) : piece_(piece), radius_(radius) {}

    // Each call adds a new vertex, so faces that meet at an edge keep their own normals. The uv
    // comes from the position in the candy's frame, so it must be taken before Finish: with radius
    // 2.3, x = 1.15 gives u = 0.75.
    std::uint32_t Vertex(Vec3 position, Vec3 normal) {
        piece_.vertices.push_back(position);
        piece_.normals.push_back(normal);
        piece_.uvs.push_back(
            {0.5f + position.x / (2.0f * radius_), 0.5f + position.z / (2.0f * radius_)});
        return static_cast<std::uint32_t>(piece_.vertices.size() - 1);
    }
    // A triangle facing `outward` (its winding follows the mesh convention); slivers are left
    // out.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        const Vec3 pa = piece_.vertices[a], pb = piece_.vertices[b], pc = piece_.vertices[c];
        const Vec3 n = Cross3(pb - pa, pc - pa);
        if (Length3(n) < 1e-7f) return;
        // `outward` only picks the winding; a zero vector leaves the order as given.
        if (Dot3(n, outward) < 0.0f) std::swap(b, c);
        piece_.indices.insert(piece_.indices.end(), {a, b, c});
    }
    // The corners must run round the edge, as the split is along a to c. When two neighbouring
    // corners coincide, as at the centre of a fan, one half is a sliver and drops out, leaving a
    // triangle.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    void Finish(float height) {
        Vec3 sum{0, 0, 0};
        int count = 0;
        for (const Vec3& v : piece_.vertices) {
            if (v.y > 0.0f) {
                sum = sum + v;
                ++count;
            }
        }
        Vec3 centre = count > 0 ? sum / static_cast<float>(count) : Vec3{0, 0, 0};
        centre.y = 0.5f * height;
        piece_.centre = centre;
        for (Vec3& v : piece_.vertices)
            v = v - centre;
    }

  private:
    PieceGeometry& piece_;
    float radius_;
};

Vec3 OnDisc(float angle, float distance, float y) {
    return {distance * std::cos(angle), y, distance * std::sin(angle)};
}

// A prism between two curves of distance from the centre, over the angles [from, to] (or the
// whole turn when `closed`), `height` tall. Angular seams of `seam` width are cut at both ends.
PieceGeometry Prism(PieceKind kind, float from, float to, bool closed,
                    const std::function<float(float)>& low, const std::function<float(float)>& high,
                    float height, float seam, float step, float radius) {
    PieceGeometry piece;
    piece.kind = kind;
    piece.fromAngle = from;
    piece.toAngle = to;
    PieceBuilder b(piece, radius);
    // Two columns at least, since the cut ends look at a neighbouring column. A span of 13.5 steps
    // gives 14 columns, hence 15 points on each curve of an open strip.
    const int columns = std::max(2, static_cast<int>(std::ceil((to - from) / step)));
    // The columns of the strip: a point on each curve.
    struct Column {
        Vec3 low, high;
    };
    std::vector<Column> strip;
    strip.reserve(static_cast<std::size_t>(columns) + 1);
    // Arc length is angle times distance, so the trim shrinks outward to keep the seam's width
    // even: half of a 0.024 seam is 0.012 radians at distance 1 and 0.006 at distance 2. Near the
    // centre the division would blow up, so nothing is trimmed.
    auto seamAngle = [&](float distance) {
        return closed || distance < 1e-4f ? 0.0f : 0.5f * seam / distance;
    };
    const float lowFrom = from + seamAngle(low(from)), lowTo = to - seamAngle(low(to));
    const float highFrom = from + seamAngle(high(from)), highTo = to - seamAngle(high(to));
    // A closed strip leaves out the last column, which would repeat the first; the modulo below
    // joins its end to its start.
    const int last = closed ? columns - 1 : columns;
    for (int k = 0; k <= last; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(columns);
        const float la = lowFrom + (lowTo - lowFrom) * u;
        const float ha = highFrom + (highTo - highFrom) * u;
        strip.push_back({OnDisc(la, low(la), 0.0f), OnDisc(ha, high(ha), 0.0f)});
    }
    const Vec3 up{0, 1, 0}, down{0, -1, 0}, lift{0, height, 0};
    const std::size_t n = strip.size();
    const std::size_t segments = closed ? n : n - 1;
    // Upper and lower faces.
    for (const bool top : {true, false}) {
        const Vec3 normal = top ? up : down;
        std::vector<std::uint32_t> lowIds, highIds;
        for (const Column& c : strip) {
            lowIds.push_back(b.Vertex(top ? c.low + lift : c.low, normal));
            highIds.push_back(b.Vertex(top ? c.high + lift : c.high, normal));
        }
        for (std::size_t k = 0; k < segments; ++k) {
            const std::size_t j = (k + 1) % n;
            b.Quad(lowIds[k], highIds[k], highIds[j], lowIds[j], normal);
        }
    }
    // The walls along both curves, facing away from the piece, each step flat: the curves
    // turn sharply at the shapes' corners, where a smoothed normal would face any way.
    for (const bool outer : {true, false}) {
        if (!outer && Length3(strip.front().low) < 1e-4f) continue;  // a fan has no inner wall
        for (std::size_t k = 0; k < segments; ++k) {
            const std::size_t j = (k + 1) % n;
            const Vec3 p = outer ? strip[k].high : strip[k].low;
            const Vec3 q = outer ? strip[j].high : strip[j].low;
            // The columns run counter-clockwise, so the right of each step faces away from the
            // centre.
            const Vec3 side = Cross3(up, q - p) * (outer ? 1.0f : -1.0f);
            const float len = Length3(side);
            if (len < 1e-7f) continue;
            const Vec3 normal = side / len;
            b.Quad(b.Vertex(p + lift, normal), b.Vertex(q + lift, normal), b.Vertex(q, normal),
                   b.Vertex(p, normal), normal);
        }
    }
    // The two cut ends.
    if (!closed) {
        for (const bool start : {true, false}) {
            const Column& c = start ? strip.front() : strip.back();
            const Column& inward = start ? strip[1] : strip[n - 2];
            // The direction runs from the neighbouring column's midpoint to the end's own, so it
            // lies flat and points out of the piece.
            const Vec3 away = ((c.low + c.high) - (inward.low + inward.high)) * 0.5f;
            const float len = Length3(away);
            const Vec3 normal = len > 1e-6f ? away / len : Vec3{0, 0, 0};
            b.Quad(b.Vertex(c.low + lift, normal), b.Vertex(c.high + lift, normal),
                   b.Vertex(c.high, normal), b.Vertex(c.low, normal), normal);
        }
    }
    // The upper face's area, from its triangles.
    for (std::size_t k = 0; k < segments; ++k) {
        const std::size_t j = (k + 1) % n;
        const Vec3 a = strip[k].low, bb = strip[k].high, c = strip[j].high, d = strip[j].low;
        piece.topArea +=
            0.5f * Length3(Cross3(bb - a, c - a)) + 0.5f * Length3(Cross3(c - a, d - a));
    }
    b.Finish(height);
    return piece;
}

}  // namespace

// CandyPieces and the autopilot compare with the literal "vien", so a change to that tag has to be
// made there too.
std::string_view TagOf(PieceKind kind) {
    switch (kind) {
        case PieceKind::Outline:
            return "vien";
        case PieceKind::Waste:
            return "out";
        case PieceKind::Inside:
            return "inSide";
    }
    return "out";
}

float RadialProfile::At(const std::vector<float>& curve, float angle) {
    const int n = static_cast<int>(curve.size());
    if (n == 0) return 0.0f;
    float turns = angle / kTurn;
    // Wraps the angle into one turn, negative ones too: -90 degrees is -0.25 turns, becomes 0.75
    // and lands on sample 270 of 360.
    turns -= std::floor(turns);
    const float x = turns * static_cast<float>(n);
    // A tiny negative angle can round up to a full turn, which makes x equal n; the modulo brings
    // it back to sample 0.
    const int i = static_cast<int>(x) % n;
    const float t = x - std::floor(x);
    return curve[static_cast<std::size_t>(i)] * (1.0f - t) +
           curve[static_cast<std::size_t>((i + 1) % n)] * t;
}

RadialProfile ProfileFor(std::span<const Vec2> unitShape, const CandyLayout& layout) {
    const float scale = layout.radius * layout.shapeScale;
    std::vector<Vec2> shape(unitShape.begin(), unitShape.end());
    for (Vec2& p : shape)
        p = p * scale;
    const std::vector<Vec2> inner = Offset(shape, -layout.outlineHalfWidth);
    const std::vector<Vec2> outer = Offset(shape, layout.outlineHalfWidth);
    RadialProfile profile;
    const int samples = std::max(16, layout.angularSamples);
    // With the defaults the line is held between 0.096 and 2.204, which leaves room for the inside
    // piece at the centre and the waste at the rim.
    const float minimum = 2.0f * layout.seam;
    const float maximum = layout.radius - 4.0f * layout.seam;
    for (int k = 0; k < samples; ++k) {
        const float a = kTurn * static_cast<float>(k) / static_cast<float>(samples);
        const float middle = std::clamp(RayDistance(shape, a, false), 2.0f * minimum, maximum);
        // Sharp corners fold an offset line over itself; the band never grows wider than a
        // few half-widths, so a fold cannot cut a spike into the neighbours.
        const float widest = 2.5f * layout.outlineHalfWidth;
        // Keeps the edge at least a seam inside the line and at most `widest` from it: for a
        // middle of 1.4 with the defaults, between 1.2125 and 1.376. The bounds stay in order, as
        // std::clamp requires, only while 2.5 half-widths are no less than a seam.
        const float in = std::clamp(RayDistance(inner, a, false),
                                    std::max(minimum, middle - widest), middle - layout.seam);
        const float out = std::clamp(RayDistance(outer, a, true), middle + layout.seam,
                                     std::min(maximum, middle + widest));
        profile.inner.push_back(in);
        profile.middle.push_back(middle);
        profile.outer.push_back(out);
    }
    return profile;
}

std::vector<PieceGeometry> CutCandy(std::span<const Vec2> unitShape, const CandyLayout& layout) {
    const RadialProfile profile = ProfileFor(unitShape, layout);
    const int samples = profile.samples();
    const float step = kTurn / static_cast<float>(samples);
    const float half = 0.5f * layout.seam;
    const float top = layout.thickness;
    const float groove = std::max(0.01f, layout.thickness - layout.grooveDepth);
    auto inner = [&](float a) { return RadialProfile::At(profile.inner, a); };
    auto outer = [&](float a) { return RadialProfile::At(profile.outer, a); };
    std::vector<PieceGeometry> pieces;

    // The outline: cut where the shape's line has run an equal length.
    std::vector<float> length(static_cast<std::size_t>(samples) + 1, 0.0f);
    // Running length of the line at each sample; the last step goes back to sample 0, so the final
    // entry is the whole way round.
    for (int k = 0; k < samples; ++k) {
        const float a0 = step * static_cast<float>(k), a1 = a0 + step;
        const Vec3 p0 = OnDisc(a0, profile.middle[static_cast<std::size_t>(k)], 0);
        const Vec3 p1 = OnDisc(a1, profile.middle[static_cast<std::size_t>((k + 1) % samples)], 0);
        length[static_cast<std::size_t>(k) + 1] =
            length[static_cast<std::size_t>(k)] + Length3(p1 - p0);
    }
    const int count = std::max(3, layout.outlinePieces);
    std::vector<float> cuts;
    for (int c = 0; c <= count; ++c) {
        const float want = length.back() * static_cast<float>(c) / static_cast<float>(count);
        // Finds the segment holding `want` and interpolates in it: for lengths 0, 2, 5 and want 3,
        // k is 2, t is 1/3 and the cut lies at 1.33 steps. k is at least 1 because the first cut,
        // want 0, finds entry 0, which has no segment before it.
        const auto it = std::lower_bound(length.begin(), length.end(), want);
        const std::size_t k = std::min<std::size_t>(
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - length.begin())),
            length.size() - 1);
        const float span = length[k] - length[k - 1];
        const float t = span > 0.0f ? (want - length[k - 1]) / span : 0.0f;
        cuts.push_back(step * (static_cast<float>(k - 1) + t));
    }
    for (int c = 0; c < count; ++c) {
        pieces.push_back(Prism(
            PieceKind::Outline, cuts[static_cast<std::size_t>(c)],
            cuts[static_cast<std::size_t>(c) + 1], false, [&](float a) { return inner(a) + half; },
            [&](float a) { return outer(a) - half; }, groove, layout.seam, step, layout.radius));
    }

    // The waste: rings between the band and the rim, each cut into sectors; the rings' cuts are
    // staggered by half a sector so the seams do not line up.
    const int rings = std::max(1, layout.wasteRings);
    const int sectors = std::max(3, layout.wasteSectors);
    for (int r = 0; r < rings; ++r) {
        // Ring 0 starts on the band and the last ring ends on the rim: with the band at 1.5, the
        // rim at 2.3 and two rings, the edge between them is at 1.9.
        auto edge = [&, r](float a, int ring) {
            const float o = outer(a);
            return o + (layout.radius - o) * static_cast<float>(ring) / static_cast<float>(rings);
        };
        // The last sector of a shifted ring runs past a full turn, which works because At wraps
        // its angle.
        const float offset = r % 2 == 1 ? 0.5f : 0.0f;
        for (int s = 0; s < sectors; ++s) {
            const float from =
                kTurn * (static_cast<float>(s) + offset) / static_cast<float>(sectors);
            const float to =
                kTurn * (static_cast<float>(s + 1) + offset) / static_cast<float>(sectors);
            // The outermost edge gives up no half seam, having no neighbour beyond it.
            pieces.push_back(Prism(
                PieceKind::Waste, from, to, false, [&, r](float a) { return edge(a, r) + half; },
                [&, r](float a) { return edge(a, r + 1) - (r + 1 == rings ? 0.0f : half); }, top,
                layout.seam, step, layout.radius));
        }
    }

    // The shape itself, a fan from the centre.
    pieces.push_back(Prism(
        PieceKind::Inside, 0.0f, kTurn, true, [](float) { return 0.0f; },
        [&](float a) { return inner(a) - half; }, top, layout.seam, step, layout.radius));
    // With the defaults this holds 26 outline, 24 waste and 1 inside piece, 51 in all.
    return pieces;
}

}  // namespace game::candy
