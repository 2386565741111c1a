/*
 * Holds RGBA8 pixels on the CPU, fills them with generated patterns and copies them to a GL
 * texture on demand. Each pixel write raises version_, and Bind uploads only when that differs
 * from uploadedVersion_, so many writes cost one upload. The GL name is tied to a context
 * generation, so after the context is replaced the next Bind makes a new texture and fills it
 * again from the kept pixels.
 */
#include "platform/render/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/render/gpu_context.h"

namespace engine {
namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The clamp on t lets callers pass distances outside the blend range, as Circle and Radial do.
Vec4 Mix(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

Texture::Texture(int width, int height, Vec4 fill) {
    Resize(width, height, fill);
}

Texture::~Texture() {
    ReleaseGpu();
}

// Discards the old picture; negative sizes become 0, which leaves no pixels and makes Bind return
// false.
void Texture::Resize(int width, int height, Vec4 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    const std::uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
        std::copy(c, c + 4, pixels_.begin() + i);
    ++version_;
}

void Texture::SetPixel(int x, int y, Vec4 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    // Four bytes per pixel, row by row: in a texture 8 wide, (3, 2) starts at byte (2 * 8 + 3) * 4
    // = 76.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[i] = ToByte(color.r);
    pixels_[i + 1] = ToByte(color.g);
    pixels_[i + 2] = ToByte(color.b);
    pixels_[i + 3] = ToByte(color.a);
    ++version_;
}

Vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return Vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

void Texture::SetPixels(std::span<const std::uint8_t> rgba) {
    // Copies no more than both sides hold: extra input is dropped, and short input leaves the
    // remaining pixels as they were.
    const std::size_t n = std::min(rgba.size(), pixels_.size());
    std::copy_n(rgba.begin(), n, pixels_.begin());
    ++version_;
}

std::shared_ptr<Texture> Texture::GpuOnly(int width, int height) {
    auto t = std::make_shared<Texture>();
    // The size is set directly because Resize would allocate pixels, and empty pixels_ is what
    // marks a GPU-only texture.
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(Vec4 color, int size) {
    return std::make_shared<Texture>(size, size, color);
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, Vec4 a, Vec4 b) {
    auto t = std::make_shared<Texture>(size, size);
    // Rounds down but stays at least 1, so size 10 with 4 cells gives squares of 2 pixels and five
    // of them per row.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    }
    t->linearFilter = false;
    t->repeat = true;
    return t;
}

std::shared_ptr<Texture> Texture::Gradient(int width, int height, Vec4 from, Vec4 to,
                                           bool vertical) {
    auto t = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing by size minus one makes the last row or column exactly `to`; a single row
            // or column stays at `from`.
            const float f = vertical ? (height > 1 ? float(y) / float(height - 1) : 0.0f)
                                     : (width > 1 ? float(x) / float(width - 1) : 0.0f);
            t->SetPixel(x, y, Mix(from, to, f));
        }
    }
    return t;
}

std::shared_ptr<Texture> Texture::Noise(int size, Vec4 a, Vec4 b, std::uint32_t seed,
                                        int cellSize) {
    auto t = std::make_shared<Texture>(size, size);
    const int cell = std::max(1, cellSize);
    // The extra points cover the gx + 1 and gy + 1 neighbours of the last cell, including a
    // partial one.
    const int grid = size / cell + 2;
    std::vector<float> lattice(static_cast<std::size_t>(grid * grid));
    Rng rng(seed);
    for (float& v : lattice)
        v = rng.Value();
    const auto at = [&](int gx, int gy) {
        return lattice[static_cast<std::size_t>((gy % grid) * grid + (gx % grid))];
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int gx = x / cell, gy = y / cell;
            const float fx = Smooth(float(x % cell) / cell), fy = Smooth(float(y % cell) / cell);
            const float top = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * fx;
            const float bottom = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * fx;
            t->SetPixel(x, y, Mix(a, b, bottom + (top - bottom) * fy));
        }
    }
    t->repeat = true;
    return t;
}

std::shared_ptr<Texture> Texture::Circle(int size, Vec4 inside, Vec4 outside, float softness) {
    auto t = std::make_shared<Texture>(size, size);
    const float r = size * 0.5f;
    // The edge fades over at least 0.75 pixel to avoid a jagged outline. At size 100 and softness
    // 0.05, r is 50 and the blend runs from 47.5 to 50.
    const float feather = std::max(softness * r, 0.75f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            t->SetPixel(x, y, Mix(inside, outside, (d - (r - feather)) / feather));
        }
    }
    return t;
}

std::shared_ptr<Texture> Texture::Radial(int size, Vec4 center, Vec4 edge) {
    auto t = std::make_shared<Texture>(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres; the corners lie beyond r and get the plain
            // edge colour.
            t->SetPixel(x, y, Mix(center, edge, std::hypot(x + 0.5f - r, y + 0.5f - r) / r));
        }
    }
    return t;
}

bool Texture::Bind() const {
    if (!GpuContext::alive() || width_ == 0 || height_ == 0) return false;
    if (!GpuContext::Owns(glGeneration_)) {
        glName_ = 0;  // made under a context that is gone
        uploadedVersion_ = 0;
    }
    if (glName_ == 0) {
        glGenTextures(1, &glName_);
        glGeneration_ = GpuContext::generation();
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    // Filter and wrap are applied only along with an upload, so linearFilter and repeat should be
    // set before the first Bind.
    if (uploadedVersion_ != version_) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A GPU-only texture gets empty storage: its pixels are drawn into it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.empty() ? nullptr : pixels_.data());
        const GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
        // Only level 0 is uploaded, so the filter must be one without mipmaps; GL's default would
        // leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        uploadedVersion_ = version_;
    }
    return true;
}

void Texture::ReleaseGpu() const {
    // A name from a lost context is only forgotten, since the same number may now belong to
    // another texture.
    if (glName_ != 0 && GpuContext::Owns(glGeneration_)) glDeleteTextures(1, &glName_);
    glName_ = 0;
}

}  // namespace engine
