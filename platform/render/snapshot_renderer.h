#pragma once
// Draws a few meshes once into a texture: item pictures (the skin cards' figures) that are made
// when first needed and then shown by the UI as any sprite, so the screen that shows them draws
// one textured quad a card instead of a 3D figure.
//
// The meshes are drawn at twice the picture's size into a colour buffer and the renderer's
// depth buffer, then averaged down once into the texture (a Texture::GpuOnly one) by one
// textured quad: anti-aliased edges without multisampling or a blit (a software rasteriser waits
// for the drawing at a blit or a resolve, and compiles a shader for it the first time), and a
// picture the UI shows texel for pixel with nearest sampling, as cheap to draw every frame as a
// flat swatch. Edge pixels come out with their colour times their coverage, which the UI's blending
// darkens a little more: a faint dark rim, as an outline. They are drawn at their objects' world
// transforms whether their objects are active or not, so a picture's subject can stay inactive and
// out of the scene's renderer. GL ES 3.0 calls only (the browser build's WebGL2 has them all).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class MeshRenderer;
class Renderer;
class Texture;

// Where the picture is taken from and how its subject is lit (the mesh shader's light: one
// directional light, an ambient colour, a little specular).
struct SnapshotView {
    Vec3 eye{0, 1, 4};
    Vec3 target{0, 1, 0};
    Vec3 up{0, 1, 0};
    float fieldOfView = 30.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 50.0f;
    Vec3 lightDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
    Vec3 lightColor{1, 1, 1};
    Vec3 ambient{0.42f, 0.44f, 0.5f};
    // Cleared to first; the alpha of what no mesh covers (0: the card shows through).
    Vec4 background{0, 0, 0, 0};

    // The camera's rotation in the engine's frame (x right, y up, z forward), as a Camera
    // looking from `eye` at `target` would have it, and the view matrix a Camera gives for it.
    Quat rotation() const;
    Mat4 ViewMatrix() const;
};

class SnapshotRenderer {
  public:
    // Uses the mesh programs of `share` (the scene's renderer) when it has them, else builds
    // its own under the current context; without a context valid() is false and Draw draws
    // nothing. `share` must outlive this renderer.
    explicit SnapshotRenderer(const Renderer* share = nullptr);
    // Frees its framebuffers, renderbuffers and instance buffer (while their context lives).
    ~SnapshotRenderer();
    SnapshotRenderer(const SnapshotRenderer&) = delete;
    SnapshotRenderer& operator=(const SnapshotRenderer&) = delete;

    bool valid() const;
    // Draws `renderers` seen from `view` for a picture of `width` x `height`, into a colour
    // buffer of twice that size made for it, and returns that buffer (nullptr when nothing
    // could be drawn: no context, an incomplete framebuffer). Resolve then averages it into the
    // picture. The two are apart so that the averaging can wait a frame: a software rasteriser
    // makes a read of a texture wait until the drawing into it is done, and after a frame it
    // is. Both leave the framebuffer and viewport bound before as they were.
    std::shared_ptr<const Texture> Draw(std::span<const MeshRenderer* const> renderers,
                                        const SnapshotView& view, int width, int height);
    // Averages a buffer from Draw into `picture` (a GPU-only texture of the size asked);
    // false when the sizes do not match or nothing could be drawn.
    bool Resolve(const Texture& drawn, const Texture& picture);

    // The framebuffer drawn into (0 before the first Draw).
    std::uint32_t framebuffer() const { return drawFbo_; }

  private:
    bool Prepare(int width, int height);
    void Release();

    struct Programs;
    std::unique_ptr<Programs> programs_;  // GL programs, defined in the .cpp
    std::uint32_t generation_ = 0;
    std::uint32_t drawFbo_ = 0, pictureFbo_ = 0, depthRb_ = 0, instanceBuffer_ = 0;
    std::uint32_t quadVao_ = 0, quadBuffer_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<float> instances_;
};

}  // namespace engine
