/*
 * Collects sprite vertices on the CPU, groups them into runs that share texture, blending and
 * scissor, and draws the runs in the order they were added. Begin resets the pass, SetState closes
 * the open run when something changes, and Flush closes the last one, uploads the whole vertex
 * array and issues one draw per run. The GL objects are made at the first Flush that has something
 * to draw, and made again after a context change. Flush leaves the collected data in place, so the
 * next pass must start with Begin.
 */
#include "platform/render/gl_sprite_batch.h"

#include <GLES3/gl3.h>

#include "platform/render/gpu_context.h"
#include "platform/render/texture.h"

namespace engine {

GlSpriteBatch::~GlSpriteBatch() {
    if (vao_ != 0 && GpuContext::Owns(generation_)) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
    }
}

void GlSpriteBatch::Begin() {
    vertices_.clear();
    batches_.clear();
    open_ = {nullptr, 0, 0, true, {0, 0, -1, -1}};
    drawCalls_ = 0;
}

void GlSpriteBatch::SetState(const Texture* texture, bool blend, int x, int y, int w, int h) {
    const bool same = texture == open_.texture && blend == open_.blend && x == open_.scissor[0] &&
                      y == open_.scissor[1] && w == open_.scissor[2] && h == open_.scissor[3];
    if (same) return;
    // After 6 vertices with texture A, switching to B stores the run {first 0, count 6} and opens
    // the next at vertex 6.
    CloseBatch();
    open_ = {texture, static_cast<int>(vertices_.size()), 0, blend, {x, y, w, h}};
}

void GlSpriteBatch::DiscardSoFar() {
    vertices_.clear();
    batches_.clear();
    // The open run keeps its texture, blending and scissor but must restart at 0, since the
    // vertices it pointed into are gone.
    open_.first = 0;
}

void GlSpriteBatch::Darken(float keep) {
    for (SpriteVertex& v : vertices_) {
        v.color.r *= keep;
        v.color.g *= keep;
        v.color.b *= keep;
    }
}

void GlSpriteBatch::AddQuad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
                            const SpriteVertex& d) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    vertices_.push_back(a);
    vertices_.push_back(c);
    vertices_.push_back(d);
}

void GlSpriteBatch::CloseBatch() {
    open_.count = static_cast<int>(vertices_.size()) - open_.first;
    // Empty runs are dropped, and so are vertices added under a null texture, which stay in the
    // array undrawn.
    if (open_.count > 0 && open_.texture != nullptr) batches_.push_back(open_);
}

void GlSpriteBatch::Flush(int textureUniform) {
    CloseBatch();
    open_ = {nullptr, static_cast<int>(vertices_.size()), 0, true, {0, 0, -1, -1}};
    if (batches_.empty()) return;
    // Names from a lost context are dropped undeleted, and the zero capacity forces new buffer
    // storage below.
    if (!GpuContext::Owns(generation_)) vao_ = vbo_ = 0, capacity_ = 0;
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        generation_ = GpuContext::generation();
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const GLsizei stride = sizeof(SpriteVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex));
    if (vertices_.size() > capacity_) {
        // Taking the vector's capacity rather than its size spares a new buffer allocation while
        // the vector grows within it.
        capacity_ = vertices_.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(SpriteVertex)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(textureUniform, 0);
    const Texture* bound = nullptr;
    bool blending = true;  // the pass starts with blending on
    for (const Batch& batch : batches_) {
        if (batch.blend != blending) {
            if (batch.blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = batch.blend;
        }
        if (batch.scissor[2] >= 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(batch.scissor[0], batch.scissor[1], batch.scissor[2], batch.scissor[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (batch.texture != bound) {
            batch.texture->Bind();
            bound = batch.texture;
        }
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    if (!blending) glEnable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
