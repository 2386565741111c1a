#pragma once
// Reads back what the GPU holds of a texture (a GPU-only one has no CPU pixels), under the
// current context: the texture is attached to a framebuffer of its own for glReadPixels.

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace game::test {

// RGBA8 rows, bottom row first (as GL stores them); empty without a context.
inline std::vector<std::uint8_t> ReadTexture(const engine::Texture& texture) {
    const GLuint name = texture.GpuName();
    if (name == 0) return {};
    GLint before = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture.width()) *
                                     static_cast<std::size_t>(texture.height()) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
    glDeleteFramebuffers(1, &fbo);
    return pixels;
}

// How many pixels of a read-back picture are covered (alpha above half).
inline int CoveredPixels(const std::vector<std::uint8_t>& rgba) {
    int covered = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        covered += rgba[i] > 127 ? 1 : 0;
    return covered;
}

}  // namespace game::test
