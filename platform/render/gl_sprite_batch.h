#pragma once
// A stream of textured, coloured triangles collected during a pass and drawn at the end with as
// few draw calls as the texture, blending and scissor changes allow. Buffers grow once and are
// reused, so a steady frame does not allocate.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Texture;
class GlProgram;

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

class GlSpriteBatch {
  public:
    GlSpriteBatch() = default;
    ~GlSpriteBatch();
    GlSpriteBatch(const GlSpriteBatch&) = delete;
    GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

    void Begin();
    // Later vertices use this texture, blending and scissor (framebuffer pixels; width < 0:
    // none). Opaque triangles are drawn with blending off: the rasteriser then does not read
    // the picture under them.
    void SetState(const Texture* texture, bool blend = true, int scissorX = 0, int scissorY = 0,
                  int scissorW = -1, int scissorH = -1);
    // Forgets everything added so far (something opaque is about to cover all of it); the
    // state set last stays.
    void DiscardSoFar();
    // Scales the colour (not the alpha) of everything added so far by `keep`: what a black
    // layer of alpha 1 - keep laid over it would make of it.
    void Darken(float keep);
    void Add(const SpriteVertex& v) { vertices_.push_back(v); }
    // Two triangles: corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
                 const SpriteVertex& d);
    // Uploads and draws everything since Begin with `program` (already in use).
    void Flush(int textureUniform);

    int drawCalls() const { return drawCalls_; }
    std::size_t vertexCount() const { return vertices_.size(); }

  private:
    struct Batch {
        const Texture* texture;
        int first;
        int count;
        bool blend;
        int scissor[4];
    };
    void CloseBatch();

    std::vector<SpriteVertex> vertices_;
    std::vector<Batch> batches_;
    Batch open_{nullptr, 0, 0, true, {0, 0, -1, -1}};
    std::uint32_t vao_ = 0, vbo_ = 0, generation_ = 0;
    std::size_t capacity_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
