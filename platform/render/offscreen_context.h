#pragma once
// A GL ES 3.0 context without any window system (EGL surfaceless, Mesa) rendering into a
// framebuffer object of a fixed size: used by the offscreen driver, tests and benchmarks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class OffscreenContext {
  public:
    // Makes the context current. On failure ok() is false and error() says why.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t framebuffer() const { return fbo_; }
    std::string rendererName() const;

    // Waits for the GPU to finish drawing.
    void Finish() const;
    // RGBA8 pixels, top row first (as image files store them).
    std::vector<std::uint8_t> ReadPixels() const;
    // One pixel, bottom-left origin, as 0..1 floats.
    Vec4 ReadPixel(int x, int y) const;
    // Writes the framebuffer as a PNG; false (logged) when the file cannot be written.
    bool WritePng(const std::string& path) const;

  private:
    void Open(int width, int height);

    struct Egl;
    std::unique_ptr<Egl> egl_;
    int width_ = 0;
    int height_ = 0;
    bool ok_ = false;
    std::string error_;
    std::uint32_t fbo_ = 0, color_ = 0, depthStencil_ = 0;
};

// Writes RGBA8 rows (top row first) as a PNG; false (logged) on failure.
bool WritePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgbaTopDown);

}  // namespace engine
