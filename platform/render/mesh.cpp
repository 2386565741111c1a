/*
 * Holds mesh geometry in separate CPU arrays and mirrors it into GL buffers when drawn. The
 * setters copy their input and raise version_; Bind compares that with the version last uploaded
 * and, if they differ, interleaves the arrays and sends them. Triangles sit in one index array cut
 * into consecutive submesh ranges. GL names are tied to the context generation they were made in,
 * so after a context change Bind builds them anew from the CPU arrays. A successful Bind leaves
 * the vertex array bound for the caller's draw.
 */
#include "platform/render/mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/render/gpu_context.h"

namespace engine {
namespace {
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
}

// The GL state is left out: two meshes holding the same names would both delete them. The copy
// starts at version 1 with nothing uploaded, so its first Bind uploads; the coarser levels are
// shared, not copied.
Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      colors_(other.colors_),
      indices_(other.indices_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_),
      lowDetail_(other.lowDetail_),
      dynamic_(other.dynamic_) {}

Mesh::~Mesh() {
    ReleaseGpu();
}

void Mesh::SetVertices(std::span<const Vec3> positions) {
    vertices_.assign(positions.begin(), positions.end());
    RecalculateBounds();
    Changed();
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
    normals_.assign(normals.begin(), normals.end());
    Changed();
}

void Mesh::SetUVs(std::span<const Vec2> uvs) {
    uvs_.assign(uvs.begin(), uvs.end());
    Changed();
}

void Mesh::SetColors(std::span<const Vec4> colors) {
    colors_.assign(colors.begin(), colors.end());
    Changed();
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices) {
    indices_.assign(indices.begin(), indices.end());
    submeshes_.assign(1, Range{0, static_cast<std::uint32_t>(indices_.size())});
    Changed();
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    // Changing one part's length shifts the later ones, so all are copied out and packed again.
    // With parts of 6 and 3 indices, replacing part 0 by 9 indices gives the ranges {0, 9} and {9,
    // 3}. Setting submesh 3 on a mesh with one submesh leaves 1 and 2 empty.
    std::vector<std::vector<std::uint32_t>> parts(
        std::max<std::size_t>(submeshes_.size(), static_cast<std::size_t>(submesh) + 1));
    for (std::size_t i = 0; i < submeshes_.size(); ++i) {
        const auto part = GetTriangles(static_cast<int>(i));
        parts[i].assign(part.begin(), part.end());
    }
    // Copied before indices_ is cleared, so `indices` may be a span that GetTriangles of this mesh
    // returned.
    parts[static_cast<std::size_t>(submesh)].assign(indices.begin(), indices.end());
    indices_.clear();
    submeshes_.clear();
    for (const auto& part : parts) {
        submeshes_.push_back(
            {static_cast<std::uint32_t>(indices_.size()), static_cast<std::uint32_t>(part.size())});
        indices_.insert(indices_.end(), part.begin(), part.end());
    }
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    submeshes_.clear();
    bounds_ = {};
    lowDetail_.reset();
    Changed();
}

// The span looks into indices_, so a later change of the triangles can invalidate it; a submesh
// out of range gives an empty span.
std::span<const std::uint32_t> Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return {};
    const Range r = submeshes_[static_cast<std::size_t>(submesh)];
    return std::span<const std::uint32_t>(indices_).subspan(r.first, r.count);
}

Mesh::Range Mesh::SubMeshRange(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return {};
    return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // Unnormalised: longer for bigger faces, which weights the mean by area.
        const Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vec3& n : normals_) {
        const float length = glm::length(n);
        // Vertices of no face, or whose faces cancel out, have a near-zero sum that cannot be
        // normalised; they point up instead.
        n = length > 1e-12f ? n / length : Vec3(0, 1, 0);
    }
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

const Mesh& Mesh::LevelForPixels(float pixels) const {
    const Mesh* level = this;
    float threshold = kLowDetailPixels;
    // The thresholds run 135, 45, 15: at 40 pixels the walk goes down two levels, if there are
    // that many, and stops because 40 is not below 15.
    while (level->lowDetail() && pixels < threshold) {
        level = level->lowDetail();
        threshold /= kLowDetailStep;
    }
    return *level;
}

bool Mesh::Bind() const {
    if (!GpuContext::alive() || vertices_.empty() || indices_.empty()) return false;
    if (!GpuContext::Owns(gpu_.generation)) gpu_ = {};  // names of a context that is gone
    if (gpu_.vao == 0) {
        glGenVertexArrays(1, &gpu_.vao);
        glGenBuffers(1, &gpu_.vbo);
        glGenBuffers(1, &gpu_.ibo);
        gpu_.generation = GpuContext::generation();
        // The vertex array must be bound first: it records the index buffer binding and the
        // attribute layout set here, so binding it later restores both.
        glBindVertexArray(gpu_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_.ibo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const auto offset = [](int floats) {
            return reinterpret_cast<const void*>(
                static_cast<std::uintptr_t>(floats * sizeof(float)));
        };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(3));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(6));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offset(8));
    } else {
        glBindVertexArray(gpu_.vao);
    }
    if (gpu_.uploadedVersion != version_) {
        const std::size_t n = vertices_.size();
        interleaved_.resize(n * kFloatsPerVertex);
        for (std::size_t i = 0; i < n; ++i) {
            float* v = &interleaved_[i * kFloatsPerVertex];
            const Vec3 p = vertices_[i];
            // Arrays shorter than the positions are filled up: normal up, uv zero, colour white.
            const Vec3 nrm = i < normals_.size() ? normals_[i] : Vec3(0, 1, 0);
            const Vec2 uv = i < uvs_.size() ? uvs_[i] : Vec2(0);
            const Vec4 c = i < colors_.size() ? colors_[i] : Vec4(1);
            const float values[kFloatsPerVertex] = {p.x,  p.y,  p.z, nrm.x, nrm.y, nrm.z,
                                                    uv.x, uv.y, c.r, c.g,   c.b,   c.a};
            std::copy(values, values + kFloatsPerVertex, v);
        }
        const GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        // GL_ARRAY_BUFFER is not part of the vertex array's state, so it is bound again here; the
        // index buffer came with the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
        const auto vertexBytes = static_cast<GLsizeiptr>(interleaved_.size() * sizeof(float));
        if (n > gpu_.vertexCapacity) {
            glBufferData(GL_ARRAY_BUFFER, vertexBytes, interleaved_.data(), usage);
            gpu_.vertexCapacity = n;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, interleaved_.data());
        }
        const auto indexBytes = static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t));
        if (indices_.size() > gpu_.indexCapacity) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, indices_.data(), usage);
            gpu_.indexCapacity = indices_.size();
        } else {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices_.data());
        }
        gpu_.uploadedVersion = version_;
        if (!dynamic_) {
            interleaved_.clear();
            // clear() alone keeps the allocation; a static mesh rarely needs the scratch again,
            // while a dynamic one reuses it.
            interleaved_.shrink_to_fit();
        }
    }
    return true;
}

void Mesh::ReleaseGpu() const {
    // Names of another context are forgotten undeleted: in the current one the same numbers may
    // belong to other objects.
    if (gpu_.vao != 0 && GpuContext::Owns(gpu_.generation)) {
        glDeleteVertexArrays(1, &gpu_.vao);
        glDeleteBuffers(1, &gpu_.vbo);
        glDeleteBuffers(1, &gpu_.ibo);
    }
    gpu_ = {};
}

}  // namespace engine
