#pragma once
// Triangle meshes: CPU arrays of positions, normals, uvs and colours plus triangle indices,
// split into submeshes (index ranges). GL buffers are made lazily the first time a mesh is drawn
// while a context exists. Front faces wind clockwise seen from outside (x right, y up, z
// forward), so cross(b - a, c - a) points out.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half sizes
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

class Mesh {
  public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    // Shared unit-size meshes, made once: box 1x1x1; sphere of diameter 1; capsule and cylinder
    // of height 2 and radius 0.5 along y; cone of height 1 and base radius 0.5 (base at y -0.5,
    // tip at y 0.5); plane 10x10 on xz facing +y; quad 1x1 on xy facing -z. All centred.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // A fresh editable copy of a primitive.
    static std::shared_ptr<Mesh> MakePrimitive(PrimitiveType type);

    void SetVertices(std::span<const Vec3> positions);
    void SetNormals(std::span<const Vec3> normals);
    void SetUVs(std::span<const Vec2> uvs);
    void SetColors(std::span<const Vec4> colors);
    // One submesh with every triangle.
    void SetTriangles(std::span<const std::uint32_t> indices);
    // Replaces (or adds) submesh `submesh`; the mesh grows to that many submeshes.
    void SetTriangles(std::span<const std::uint32_t> indices, int submesh);
    void Clear();

    // Smooth normals: each vertex gets the area-weighted mean of the faces it belongs to.
    void RecalculateNormals();
    void RecalculateBounds();
    // A coarser version drawn instead when the mesh's bounding sphere spans fewer than
    // kLowDetailPixels of screen height; it may have a coarser one in turn, used below
    // kLowDetailPixels / kLowDetailStep, and so on (round primitives have two or three). It
    // must keep the same submeshes.
    void SetLowDetail(std::shared_ptr<const Mesh> coarse) { lowDetail_ = std::move(coarse); }
    const Mesh* lowDetail() const { return lowDetail_.get(); }
    static constexpr float kLowDetailPixels = 135.0f;
    static constexpr float kLowDetailStep = 3.0f;
    // The level to draw when the bounding sphere spans `pixels` of screen height.
    const Mesh& LevelForPixels(float pixels) const;

    // Hint that the mesh changes often (GL buffers are then streamed).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<Vec4>& colors() const { return colors_; }
    const std::vector<std::uint32_t>& triangles() const { return indices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Indices of one submesh.
    std::span<const std::uint32_t> GetTriangles(int submesh) const;
    const Bounds& bounds() const { return bounds_; }
    std::uint32_t version() const { return version_; }

    // --- GPU side (used by the renderer): binds the vertex array, uploading first if the
    // arrays changed. Needs a current context; returns false when there is none or the mesh is
    // empty.
    bool Bind() const;
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    Range SubMeshRange(int submesh) const;

  private:
    void Changed() { ++version_; }
    void ReleaseGpu() const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Vec4> colors_;
    std::vector<std::uint32_t> indices_;  // submeshes one after another
    std::vector<Range> submeshes_;
    Bounds bounds_;
    std::shared_ptr<const Mesh> lowDetail_;
    bool dynamic_ = false;
    std::uint32_t version_ = 1;

    struct Gpu {
        std::uint32_t vao = 0, vbo = 0, ibo = 0;
        std::uint32_t generation = 0;
        std::uint32_t uploadedVersion = 0;
        std::size_t vertexCapacity = 0, indexCapacity = 0;
    };
    mutable Gpu gpu_;
    mutable std::vector<float> interleaved_;  // upload scratch, kept for dynamic meshes
};

}  // namespace engine
