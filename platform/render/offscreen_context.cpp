/*
 * Sets up a GLES 3 context that needs no window and draws into a framebuffer object of its own,
 * then reads the result back as pixels or a PNG. The constructor runs the whole setup; a step that
 * fails stores a message and leaves ok_ false, and the reading methods test that flag before
 * touching GL. The context must be current on the calling thread for the GL calls to reach it.
 * Picture data flows from ReadPixels, which flips the rows, through WritePng to the free function
 * WritePngRgba, which also accepts pixels from elsewhere.
 */
#include "platform/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/render/gpu_context.h"

namespace engine {

// Holds the EGL handles behind a pointer, so the header needs no EGL includes.
struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    // Stays EGL_NO_CONTEXT until creation succeeds; the destructor tells from it whether there is
    // GL state to release.
    EGLContext context = EGL_NO_CONTEXT;
};

OffscreenContext::OffscreenContext(int width, int height)
    : egl_(std::make_unique<Egl>()), width_(width), height_(height) {
    Open(width, height);
}

// Each step depends on the one before: display, API, config, context, make current, then the GL
// objects. Resources made before a failure are left for the destructor.
void OffscreenContext::Open(int width, int height) {
    // Returns void, so `return fail(...)` records the reason and leaves Open in one statement.
    const auto fail = [this](std::string message) {
        error_ = std::move(message);
        ok_ = false;
    };
#if defined(__EMSCRIPTEN__)
    // A browser has no surfaceless EGL: the page's canvas is the only place to draw.
    (void)width;
    (void)height;
    return fail("the web build has no offscreen rendering");
#else
    // Asking with EGL_NO_DISPLAY gives the client extensions, which can be read before a display
    // exists. The result is null where EGL does not support that query.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        return fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    }
    // An extension entry point has to be looked up at run time.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");
    egl_->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (egl_->display == EGL_NO_DISPLAY || !eglInitialize(egl_->display, &major, &minor)) {
        return fail(fmt::format("eglInitialize failed (0x{:x})", eglGetError()));
    }
    // eglCreateContext makes a context for the API bound at that moment, so this comes first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL cannot bind the GLES API");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed and still match nothing, hence the separate test of count.
    if (!eglChooseConfig(egl_->display, configAttributes, &config, 1, &count) || count == 0) {
        // Surfaceless needs no surface type; some drivers list no pbuffer configs.
        const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        if (!eglChooseConfig(egl_->display, anyConfig, &config, 1, &count) || count == 0) {
            return fail("EGL has no GLES 3 config");
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    egl_->context = eglCreateContext(egl_->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl_->context == EGL_NO_CONTEXT) {
        return fail(fmt::format("eglCreateContext failed (0x{:x})", eglGetError()));
    }
    // With no surface on either side there is no default framebuffer to draw to, which is why the
    // framebuffer object below is needed.
    if (!eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context)) {
        return fail(fmt::format("eglMakeCurrent failed (0x{:x})", eglGetError()));
    }
    GpuContext::Begin();

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    // Depth and stencil share one packed buffer, attached once to the combined attachment point.
    // Its size must match the colour buffer's.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return fail("the offscreen framebuffer is incomplete");
    }
    // A context made current without a surface starts with an empty viewport, so it is set to the
    // full picture here.
    glViewport(0, 0, width, height);
    // Set last, so ok() implies a complete framebuffer.
    ok_ = true;
#endif
}

// GL objects go first, while their context is still current; the context is then released from the
// thread and destroyed.
OffscreenContext::~OffscreenContext() {
    if (egl_->context != EGL_NO_CONTEXT) {
        if (fbo_) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &color_);
            glDeleteRenderbuffers(1, &depthStencil_);
        }
        GpuContext::End();
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(egl_->display, egl_->context);
    }
    // The display is left initialised: Mesa shares it per process, and terminating it while
    // another context (a later test) may want it again only costs a re-initialisation.
}

std::string OffscreenContext::rendererName() const {
    if (!ok_) return {};
    // glGetString returns null on error, and the fallback below prints "?" for it.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return fmt::format("{} / {}", name ? name : "?", version ? version : "?");
}

void OffscreenContext::Finish() const {
    if (ok_) glFinish();
}

// The result is always width * height * 4 bytes; without a working context they are all zero. The
// call leaves this framebuffer bound.
std::vector<std::uint8_t> OffscreenContext::ReadPixels() const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_ * height_) * 4);
    if (!ok_) return rows;
    std::vector<std::uint8_t> bottomUp(rows.size());
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Packs rows without padding, so the stride computed below matches what GL writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL reads bottom-up; images are stored top-down.
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    // In a picture 4 rows high, output row 0 comes from GL row 3 and output row 3 from GL row 0.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(&rows[static_cast<std::size_t>(y) * stride],
                    &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * stride], stride);
    }
    return rows;
}

// Coordinates outside the picture give transparent black, the same value as a cleared pixel may
// have. Row y = 0 here is the last row of ReadPixels.
Vec4 OffscreenContext::ReadPixel(int x, int y) const {
    if (!ok_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    std::uint8_t p[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    // Maps bytes to 0..1: 255 becomes 1.0 and 51 becomes 0.2.
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool OffscreenContext::WritePng(const std::string& path) const {
    // Tested here because ReadPixels would return zeros, and a blank picture would be written as
    // if it had succeeded.
    if (!ok_) {
        Log::Error("render: no offscreen picture to write to '{}'", path);
        return false;
    }
    return WritePngRgba(path, width_, height_, ReadPixels());
}

bool WritePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgbaTopDown) {
    // Fewer bytes than the size calls for would make the encoder read past the end; extra bytes
    // are ignored.
    if (width <= 0 || height <= 0 ||
        rgbaTopDown.size() < static_cast<std::size_t>(width * height) * 4) {
        Log::Error("render: no pixels to write to '{}'", path);
        return false;
    }
    // Encoded in memory, then written with every step checked: stb's own file writer does not
    // check its writes, so a full disk would pass for a written picture.
    std::string png;
    // The encoder may hand over its output in several pieces, so each is appended. A lambda
    // without captures converts to the C callback, and the string travels through the context
    // pointer.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgbaTopDown.data(), width * 4)) {
        Log::Error("render: cannot encode the PNG for '{}'", path);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Log::Error("render: cannot create the PNG '{}': {}", path, std::strerror(errno));
        return false;
    }
    // fflush pushes the buffered bytes out, so a write error shows up here instead of being
    // missed.
    const bool wrote =
        std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Saved before fclose, which may overwrite errno.
    const int writeErrno = errno;
    // fclose comes first in the condition so that the file is closed even when the write failed.
    // The message then uses the saved errno for a failed write and the current one for a failed
    // close.
    if (std::fclose(file) != 0 || !wrote) {
        Log::Error("render: cannot write the PNG '{}': {}", path,
                   std::strerror(wrote ? errno : writeErrno));
        return false;
    }
    return true;
}

}  // namespace engine
