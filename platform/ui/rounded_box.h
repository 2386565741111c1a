#pragma once
// Rounded boxes for the 2D layer: a body with rounded corners and a top-to-bottom shade, a soft
// drop shadow and an optional darker lip under it (a raised, pressable look). Drawn as
// nine-slice grids over two small generated masks, so any size stays sharp and costs a few
// dozen vertices.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw2d.h"
#include "platform/ui/affine2.h"

namespace engine {

class Texture;

struct BoxStyle {
    float radius = 0;           // corner radius in the element's units (0: a plain rectangle)
    float gradient = 0;         // how much darker the bottom is than the top (0..1)
    float shadow = 0;           // spread of the soft drop shadow (0: none)
    Vec2 shadowOffset{0, -10};  // where the shadow falls, in the element's units
    float shadowAlpha = 0.35f;  // its darkness at the middle
    float lip = 0;              // height of the darker rim under the body (0: none)
    float lipShade = 0.62f;     // the rim's colour as a fraction of the body's
    // Drawn as untextured triangles (platform/ui/rounded_geometry.h) instead of over the masks:
    // one draw that batches with flat rectangles, for boxes painted every frame over a scene.
    bool geometric = false;
    // The middle of the body (inside the corners) is left out: for a frame whose middle is
    // always hidden by an opaque box drawn over it, such as a panel's rim. A box drawn
    // translucent (a fading popup) is drawn whole.
    bool hollow = false;

    bool IsPlain() const { return radius <= 0 && shadow <= 0 && lip <= 0 && gradient <= 0; }
};

// Scratch space reused from frame to frame so a steady frame does not allocate.
struct BoxScratch {
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colors;
};

// The nine-slice masks: a crisp disc and a disc that fades from its middle to its rim.
const std::shared_ptr<Texture>& RoundedMask();
const std::shared_ptr<Texture>& SoftMask();

// Which cells of a nine-slice to append: all nine (54 vertices), the eight around the middle
// (48), or the middle alone (6), whose texture coordinates are all the mask's flat centre.
enum class NineSliceCells : std::uint8_t { All, Rim, Centre };

// Appends the vertices of a nine-slice over `rect` (local units) with corners `corner` wide,
// coloured `top` at the top edge blending to `bottom` at the bottom edge.
void AppendNineSlice(const Affine2& toScreen, const Rect& rect, float corner, Vec4 top, Vec4 bottom,
                     BoxScratch& out, NineSliceCells cells = NineSliceCells::All);

// Whether a box's opaque body and lip hide the middle cell of its shadow's nine-slice, which is
// then not drawn (it is most of the shadow's pixels).
bool ShadowMiddleHidden(const BoxStyle& style, Vec4 color);

// Paints a whole box (shadow, lip, body) of `color` over `rect` in the element's frame.
void PaintRoundedBox(Draw2D& draw, const Affine2& toScreen, const Rect& rect, const BoxStyle& style,
                     Vec4 color, BoxScratch& scratch);

}  // namespace engine
