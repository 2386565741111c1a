// The shared primitive meshes. Triangles are added through a builder that orients each one so
// that it faces along its vertices' normals, which keeps the winding right in every generator.

#include <array>
#include <cmath>
#include <numbers>

#include "platform/render/mesh.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class MeshBuilder {
  public:
    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Build() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(positions);
        mesh->SetNormals(normals);
        mesh->SetUVs(uvs);
        mesh->SetTriangles(indices);
        return mesh;
    }

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
};

std::shared_ptr<Mesh> MakeBox() {
    MeshBuilder b;
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : axes) {
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 v = glm::cross(n, u);
        std::array<std::uint32_t, 4> idx{};
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = n * 0.5f + u * (corners[i].x * 0.5f) + v * (corners[i].y * 0.5f);
            idx[static_cast<std::size_t>(i)] = b.Vertex(p, n, (corners[i] + Vec2(1.0f)) * 0.5f);
        }
        b.QuadFace(idx[0], idx[1], idx[2], idx[3]);
    }
    return b.Build();
}

// A surface of revolution about y: `profile` gives (radius, y, normal radial part, normal y)
// from bottom (t = 0) to top (t = 1).
template <typename Profile>
void Lathe(MeshBuilder& b, int segments, int rings, Profile profile) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = float(r) / float(rings);
        const Vec4 p = profile(t);
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * kPi * float(s) / float(segments);
            const float cx = std::cos(angle), cz = std::sin(angle);
            Vec3 n(cx * p.z, p.w, cz * p.z);
            if (glm::length(n) > 1e-6f) n = glm::normalize(n);
            b.Vertex({cx * p.x, p.y, cz * p.x}, n, {float(s) / float(segments), t});
        }
    }
    const auto at = [&](int r, int s) {
        return first + static_cast<std::uint32_t>(r * (segments + 1) + s);
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vec4 lo = profile(float(r) / float(rings));
            const Vec4 hi = profile(float(r + 1) / float(rings));
            // Skip the degenerate triangle of a ring that shrinks to a point.
            if (lo.x > 1e-6f) b.Triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1));
            if (hi.x > 1e-6f) b.Triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s));
        }
    }
}

void Cap(MeshBuilder& b, int segments, float y, float radius, float normalY) {
    const std::uint32_t center = b.Vertex({0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
    std::uint32_t previous = 0;
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * kPi * float(s) / float(segments);
        const float cx = std::cos(angle), cz = std::sin(angle);
        const std::uint32_t v = b.Vertex({cx * radius, y, cz * radius}, {0, normalY, 0},
                                         {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
        if (s > 0) b.Triangle(center, previous, v);
        previous = v;
    }
}

// Round primitives come in tessellations `detail` 0 (finest, close-ups) to 3 (a few pixels on
// screen: a contestant's limb across the field); the renderer picks one by the size on screen.
// Spheres and capsules have all four; cylinders and cones stop at 2, whose eight sides a
// coarser level would keep (only rings go).
constexpr int kDetailLevels = 4;
constexpr int kStraightDetailLevels = 3;
constexpr int kSegments[kDetailLevels] = {24, 12, 8, 8};  // multiples of 4: full width on x and z

std::shared_ptr<Mesh> MakeSphere(int detail) {
    MeshBuilder b;
    constexpr int kRings[kDetailLevels] = {14, 8, 6, 4};  // even: a ring on the equator
    Lathe(b, kSegments[detail], kRings[detail], [](float t) {
        const float phi = kPi * (t - 0.5f);
        return Vec4(0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
    });
    return b.Build();
}

std::shared_ptr<Mesh> MakeCapsule(int detail) {
    MeshBuilder b;
    constexpr int kHalfRingsOf[kDetailLevels] = {6, 3, 2, 1};
    const int kHalfRings = kHalfRingsOf[detail];
    // Bottom hemisphere, the straight side, then the top hemisphere: one profile of
    // 2 * kHalfRings + 1 rings.
    const int kRings = 2 * kHalfRings + 1;
    Lathe(b, kSegments[detail], kRings, [=](float t) {
        const int ring = static_cast<int>(std::lround(t * kRings));
        if (ring <= kHalfRings) {
            const float phi = kPi * 0.5f * (float(ring) / kHalfRings - 1.0f);
            return Vec4(0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi),
                        std::sin(phi));
        }
        const float phi = kPi * 0.5f * float(ring - kHalfRings - 1) / kHalfRings;
        return Vec4(0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi),
                    std::sin(phi));
    });
    return b.Build();
}

std::shared_ptr<Mesh> MakeCylinder(int detail) {
    MeshBuilder b;
    const int segments = kSegments[detail];
    Lathe(b, segments, 1, [](float t) { return Vec4(0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f); });
    Cap(b, segments, 1.0f, 0.5f, 1.0f);
    Cap(b, segments, -1.0f, 0.5f, -1.0f);
    return b.Build();
}

std::shared_ptr<Mesh> MakeCone(int detail) {
    const int segments = kSegments[detail];
    MeshBuilder b;
    // Slant normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised.
    const float nr = 1.0f / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
    Lathe(b, segments, 1, [&](float t) { return Vec4(0.5f * (1.0f - t), t - 0.5f, nr, ny); });
    Cap(b, segments, -0.5f, 0.5f, -1.0f);
    return b.Build();
}

std::shared_ptr<Mesh> MakePlane() {
    MeshBuilder b;
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            b.Vertex({float(x) - 5.0f, 0.0f, float(z) - 5.0f}, {0, 1, 0},
                     {float(x) / kCells, float(z) / kCells});
        }
    }
    const auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kCells + 1) + x); };
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x)
            b.QuadFace(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    }
    return b.Build();
}

std::shared_ptr<Mesh> MakeQuad() {
    MeshBuilder b;
    const Vec3 n(0, 0, -1);
    const std::uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const std::uint32_t c = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t d = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t e = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.QuadFace(a, c, d, e);
    return b.Build();
}

// The finest level, each level holding the next coarser one.
template <typename Make>
std::shared_ptr<Mesh> WithLowDetail(Make make, int levels = kDetailLevels) {
    std::shared_ptr<Mesh> coarser;
    for (int detail = levels - 1; detail >= 0; --detail) {
        auto mesh = make(detail);
        mesh->SetLowDetail(std::move(coarser));
        coarser = std::move(mesh);
    }
    return coarser;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::MakePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return MakeBox();
        case PrimitiveType::Sphere:
            return WithLowDetail(MakeSphere);
        case PrimitiveType::Capsule:
            return WithLowDetail(MakeCapsule);
        case PrimitiveType::Cylinder:
            return WithLowDetail(MakeCylinder, kStraightDetailLevels);
        case PrimitiveType::Cone:
            return WithLowDetail(MakeCone, kStraightDetailLevels);
        case PrimitiveType::Plane:
            return MakePlane();
        case PrimitiveType::Quad:
            return MakeQuad();
    }
    return MakeBox();
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::shared_ptr<const Mesh> cache[7];
    auto& slot = cache[static_cast<int>(type)];
    if (!slot) slot = MakePrimitive(type);
    return slot;
}

}  // namespace engine
