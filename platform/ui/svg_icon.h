#pragma once
// An icon of the game's SVG set shown in an element. It is rasterised for the size it takes on
// screen (the canvas's scale included) the first time it is painted at that size, so it is sharp
// in any window; the picture is shared with every other icon of that name and size.

#include <memory>
#include <string>

#include "platform/ui/image.h"

namespace engine {

class SvgIcon : public Image {
  public:
    SvgIcon() { raycastTarget = false; }

    std::string icon;  // file name in the icon folder, without ".svg"

    // The picture for a given on-screen size in pixels (what Paint uses).
    std::shared_ptr<const Texture> PictureFor(int pixels) const;
    // Pixels the element covers on screen along its longer side.
    static int ScreenPixels(const UiNode& node);

    void Paint(Draw2D& draw, const UiNode& node) const override;

  private:
    mutable std::shared_ptr<const Texture> drawn_;
    mutable std::string drawnName_;
    mutable int drawnSize_ = 0;
};

}  // namespace engine
