/*
 * Paints a square icon from a picture that PictureFor fetches for the element's screen size and
 * keeps between paints.
 */
#include "platform/ui/svg_icon.h"

#include <cmath>

#include "platform/render/svg_raster.h"

namespace engine {

int SvgIcon::ScreenPixels(const UiNode& node) {
    // The axis lengths hold the scale even under rotation: 24 by 16 units at scale 1.5 give 36
    // pixels.
    const float w = glm::length(node.toScreen.axisX) * node.local.width;
    const float h = glm::length(node.toScreen.axisY) * node.local.height;
    return static_cast<int>(std::ceil(std::max(w, h)));
}

std::shared_ptr<const Texture> SvgIcon::PictureFor(int pixels) const {
    const int size = IconLibrary::RoundedSize(pixels);
    // Compares the rounded size, so small size changes that round alike keep the picture. An empty
    // result is asked for again at the next call.
    if (!drawn_ || size != drawnSize_ || drawnName_ != icon) {
        drawn_ = IconLibrary::Get().Icon(icon, size);
        drawnSize_ = size;
        drawnName_ = icon;
    }
    return drawn_;
}

void SvgIcon::Paint(Draw2D& draw, const UiNode& node) const {
    const Vec4 c = FinalColor(node);
    if (c.a <= 0 || node.local.width <= 0 || node.local.height <= 0 || icon.empty()) return;
    const std::shared_ptr<const Texture> picture = PictureFor(ScreenPixels(node));
    // Icons are square: keep the aspect inside the element's rectangle.
    Rect r = node.local;
    const float side = std::min(r.width, r.height);
    r = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    const auto corners = node.toScreen.Corners(r);
    // A plain quad can only show an upright, unmirrored icon; rotated or flipped ones take the two
    // triangles below, whose UVs follow the same corner order.
    if (node.toScreen.IsAxisAligned() && node.toScreen.axisX.x > 0 && node.toScreen.axisY.y > 0) {
        draw.Quad(
            {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y},
            c, picture.get());
        return;
    }
    const Vec2 positions[6] = {corners[0], corners[1], corners[2],
                               corners[0], corners[2], corners[3]};
    static constexpr Vec2 kUvs[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    draw.Triangles(positions, kUvs, c, picture.get());
}

}  // namespace engine
