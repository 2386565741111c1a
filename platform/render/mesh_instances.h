#pragma once
// The per-instance data the mesh programs read (render_shaders.h, kMeshVertex): a model
// matrix in four columns, a colour, and an emission whose alpha carries the unlit flag, as 24
// floats from attribute 4 on. The scene renderer and the snapshot renderer both write it.

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/math.h"

namespace engine::mesh_instances {

inline constexpr GLuint kFirstAttribute = 4;
inline constexpr GLuint kAttributes = 6;  // vec4 each
inline constexpr int kFloats = 4 * static_cast<int>(kAttributes);

// Appends one instance to `out`.
inline void Append(std::vector<float>& out, const Mat4& model, Vec4 color, Vec4 emission) {
    const float* m = glm::value_ptr(model);
    out.insert(out.end(), m, m + 16);
    out.insert(out.end(), {color.r, color.g, color.b, color.a});
    out.insert(out.end(), {emission.r, emission.g, emission.b, emission.a});
}

// Points the instance attributes at the bound GL_ARRAY_BUFFER, from instance `first` on.
inline void BindAttributes(std::size_t first) {
    const GLsizei stride = kFloats * sizeof(float);
    const std::size_t base = first * static_cast<std::size_t>(stride);
    for (GLuint a = 0; a < kAttributes; ++a) {
        const GLuint location = kFirstAttribute + a;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
}

}  // namespace engine::mesh_instances
