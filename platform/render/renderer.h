#pragma once
// Draws the scene seen by Camera::main() and then the 2D overlay, in the engine's Render phase.
// Made by the windowed and offscreen drivers once a GL context is current (never headless).
//
// Passes: opaque meshes (instanced per mesh, submesh and texture), silhouette outlines,
// transparent meshes back to front, world text, particles, then the overlay painters in order.
// Lighting is one directional light plus the ambient colour (Lambert with a little specular).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw2d.h"

namespace engine {

class Camera;
class GlDraw2D;
class GlProgram;

// Where a frame goes: a framebuffer (0: the window's) of the given size, with the logical
// screen fitted into `viewport` (letterboxed).
struct RenderTarget {
    std::uint32_t framebuffer = 0;
    int width = 540;
    int height = 960;
    Rect viewport{0, 0, 540, 960};
};

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int overlayDrawCalls = 0;
    int triangles = 0;        // mesh triangles submitted (instances counted), before culling
    float stageDim = 0;       // the share of the stage's colour the overlay's backdrops took away
    int hiddenByOverlay = 0;  // meshes left out: wholly behind an opaque part of the overlay
};

class Renderer : public Subsystem {
  public:
    // Joins the engine's Render phase. The GL programs are built now if a context is current,
    // else on the first frame drawn with one (and again under a new context), so the renderer
    // may be made before the driver opens its context (UI canvases then find it while the
    // first scene loads). Build errors are logged; the renderer then draws nothing.
    explicit Renderer(Engine& engine, RenderTarget target = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // True once the programs are built under the current context.
    bool valid() const;
    // Builds the GL objects under the current context unless done already; returns valid().
    // Drivers call it once their context is up; drawing calls it too.
    bool PrepareGpu();
    void SetTarget(const RenderTarget& target) { target_ = target; }
    const RenderTarget& target() const { return target_; }

    // Painters run in ascending order (then in the order added) every rendered frame.
    int AddOverlayPainter(int order, std::function<void(Draw2D&)> paint);
    void RemoveOverlayPainter(int id);

    // While disabled the Render hook draws nothing (the offscreen driver skips the frames
    // before its screenshot).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Draws one frame now (the Render hook calls this).
    void Render();
    const RenderStats& stats() const { return stats_; }
    // The mesh program, untextured or textured, while valid(), else nullptr. Other passes that
    // draw meshes (item pictures) share it: a software rasteriser compiles a program on its first
    // draw, which takes tens of milliseconds.
    const GlProgram* meshProgram(bool textured) const;
    // The sprite program (overlay, particles, world text) likewise.
    const GlProgram* spriteProgram() const;

  private:
    struct Impl;
    Engine& engine_;
    RenderTarget target_;
    HookId hook_ = 0;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    bool enabled_ = true;
    std::uint32_t gpuGeneration_ = 0;
};

}  // namespace engine
