#pragma once
// The GL implementation of Draw2D used by the Renderer's overlay pass: everything painted in a
// frame goes into one sprite batch (untextured shapes use a white texture, text the glyph
// atlas) and is drawn at the end; clips become scissor rectangles. Untextured shapes in an
// opaque colour are drawn without blending, and an opaque rectangle over the whole screen drops
// what was painted before it (and tells the renderer the 3D stage is hidden this frame).
//
// A translucent black rectangle over the whole screen (a popup's backdrop) is not drawn: the
// colours painted before it are darkened by its alpha, and so is the 3D stage (stageFold()),
// which makes the same picture without blending a full screen of pixels. Blending is linear
// in the colours, so darkening what is blended, and what it is blended over, darkens the sum.
// A coloured one is folded the same way (its colour times its alpha added to the stage's,
// the same fold) when it is the first thing painted: adding a colour cannot be folded into a
// textured colour painted before it.
//
// The largest opaque, untextured rectangles painted are kept (occluders()): the renderer leaves
// out 3D objects wholly behind one.

#include <vector>

#include "platform/render/backdrop_fold.h"
#include "platform/render/draw2d.h"
#include "platform/render/gl_sprite_batch.h"
#include "platform/render/overlay_occluders.h"
#include "platform/render/text_layout.h"

namespace engine {

class GlDraw2D : public Draw2D {
  public:
    // `viewport` is where the logical screen lands in the framebuffer (pixels).
    void Begin(const Rect& viewport, int logicalWidth, int logicalHeight, const Texture* white);
    // Draws what was painted; the sprite program must be in use with its matrix set.
    void Flush(int textureUniform);
    int drawCalls() const { return batch_.drawCalls(); }
    // Whether something painted since Begin hides the whole screen.
    bool coversScreen() const { return coversScreen_; }
    // What the backdrops painted since Begin do to the 3D stage's colours.
    const BackdropFold& stageFold() const { return stageFold_; }
    const OverlayOccluders& occluders() const { return occluders_; }

    void Quad(const Rect& rect, Vec4 color, const Texture* texture = nullptr,
              Rect uv = {0, 0, 1, 1}) override;
    void Triangles(std::span<const Vec2> positions, std::span<const Vec2> uvs, Vec4 color,
                   const Texture* texture = nullptr) override;
    void ColoredTriangles(std::span<const Vec2> positions, std::span<const Vec2> uvs,
                          std::span<const Vec4> colors, const Texture* texture = nullptr) override;
    void Text(std::string_view utf8, const Rect& box, const TextStyle& style) override;
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) const override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;

  private:
    void UseTexture(const Texture* texture, bool opaque);
    bool CoversScreen(const Rect& r) const;
    Rect Shown(const Rect& r) const;
    void FindOccluders(std::span<const Vec2> positions);

    GlSpriteBatch batch_;
    std::vector<Rect> clips_;  // logical pixels, already intersected
    mutable TextLayout layout_;
    Rect viewport_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float logicalWidth_ = 0, logicalHeight_ = 0;
    bool coversScreen_ = false;
    BackdropFold stageFold_;
    OverlayOccluders occluders_;
    const Texture* white_ = nullptr;
};

}  // namespace engine
