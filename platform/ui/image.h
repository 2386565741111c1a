#pragma once
// A coloured rectangle, optionally textured with a sprite, drawn whole or filled in part
// (a horizontal or vertical bar, or a radial wipe).

#include <memory>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rounded_box.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type : std::uint8_t { Simple, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::shared_ptr<const Texture> sprite;
    Rect uvRect{0, 0, 1, 1};  // the sprite's part of its texture
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;  // radial only
    bool preserveAspect = false;
    // Rounded corners, shade, drop shadow and lip for an untextured, whole image (panels and
    // buttons); the plain default draws a flat rectangle.
    BoxStyle box;

    // Sizes the element to the sprite's pixels (in reference units).
    void SetNativeSize();

    void Paint(Draw2D& draw, const UiNode& node) const override;

    // The part of a local rect kept by a bar fill, and the matching uv part.
    static void CropBar(FillMethod method, int origin, float amount, Rect& rect, Rect& uv);
    // Screen triangles (and uvs) of a radial wipe over a local rect.
    static void RadialFan(const Affine2& toScreen, const Rect& rect, const Rect& uv, int origin,
                          float amount, bool clockwise, std::vector<Vec2>& positions,
                          std::vector<Vec2>& uvs);

  private:
    Rect DrawnRect(const Rect& local) const;  // after preserveAspect
    mutable std::vector<Vec2> positions_;     // scratch for triangle paths, kept between frames
    mutable std::vector<Vec2> uvs_;
    mutable BoxScratch boxScratch_;
};

}  // namespace engine
