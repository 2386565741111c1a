#pragma once
// An RGBA8 picture kept on the CPU and uploaded to GL lazily, the first time it is drawn while
// a context exists (headless runs never upload). Row 0 is the bottom row, as GL expects, so uv
// (0, 0) is the bottom-left corner.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Texture {
  public:
    Texture() = default;
    Texture(int width, int height, Vec4 fill = {1, 1, 1, 1});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void Resize(int width, int height, Vec4 fill = {1, 1, 1, 1});

    // Out-of-range coordinates are ignored (Set) or read as transparent black (Get).
    void SetPixel(int x, int y, Vec4 color);
    Vec4 GetPixel(int x, int y) const;
    // Replaces all pixels: width*height*4 bytes, bottom row first.
    void SetPixels(std::span<const std::uint8_t> rgba);
    std::span<const std::uint8_t> pixels() const { return pixels_; }

    bool linearFilter = true;  // else nearest (pixel art, checkers)
    bool repeat = false;       // else clamp to edge

    // --- generated textures
    static std::shared_ptr<Texture> Solid(Vec4 color, int size = 4);
    static std::shared_ptr<Texture> Checker(int size, int cells, Vec4 a, Vec4 b);
    // From `from` at the bottom (or left) to `to` at the top (or right).
    static std::shared_ptr<Texture> Gradient(int width, int height, Vec4 from, Vec4 to,
                                             bool vertical = true);
    // Value noise between two colours, repeatable from the seed.
    static std::shared_ptr<Texture> Noise(int size, Vec4 a, Vec4 b, std::uint32_t seed = 1,
                                          int cellSize = 8);
    // A disc of `inside` on `outside`; `softness` (0..1 of the radius) feathers the edge.
    static std::shared_ptr<Texture> Circle(int size, Vec4 inside, Vec4 outside,
                                           float softness = 0.05f);
    // Radial blend from `center` to `edge` (glows, particles).
    static std::shared_ptr<Texture> Radial(int size, Vec4 center, Vec4 edge);
    // A texture drawn on the GPU (a framebuffer's colour attachment): no pixels are kept on the
    // CPU, its storage is made empty on the first Bind, and Get/SetPixel do nothing.
    static std::shared_ptr<Texture> GpuOnly(int width, int height);
    bool gpuOnly() const { return pixels_.empty() && width_ > 0 && height_ > 0; }

    // --- GPU side (used by the renderer)
    // Binds the texture to the active unit, uploading first if the pixels changed. Needs a
    // current context; returns false when there is none.
    bool Bind() const;
    std::uint32_t version() const { return version_; }
    // The GL name under the current context, made (and filled) if need be; 0 without one.
    std::uint32_t GpuName() const { return Bind() ? glName_ : 0; }

  private:
    void ReleaseGpu() const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 1;
    mutable std::uint32_t glName_ = 0;
    mutable std::uint32_t glGeneration_ = 0;
    mutable std::uint32_t uploadedVersion_ = 0;
};

}  // namespace engine
