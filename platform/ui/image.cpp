/*
 * Turns an element's frame and colour into 2D draw calls. Paint fits the local rect to the
 * sprite's proportions, then picks a path: a rounded box, a radial wipe built from triangles, or a
 * rectangle that a bar fill may have cropped first. Fitting and cropping happen in the element's
 * own frame, and only the finished geometry goes through toScreen. The triangle helpers append to
 * scratch vectors that successive paints reuse, so Paint clears them first.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Maps p by its fraction of the way across rect. A rect with no width or height would divide by
// zero, so that axis takes the uv's starting edge instead.
Vec2 UvAt(const Rect& rect, const Rect& uv, Vec2 p) {
    const float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    const float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Two triangles covering a local rect, mapped to the screen.
void QuadTriangles(const Affine2& toScreen, const Rect& rect, const Rect& uv,
                   std::vector<Vec2>& positions, std::vector<Vec2>& uvs) {
    const Vec2 c[4] = {{rect.x, rect.y},
                       {rect.x + rect.width, rect.y},
                       {rect.x + rect.width, rect.y + rect.height},
                       {rect.x, rect.y + rect.height}};
    // Both triangles share the diagonal from c[0] to c[2]. Uvs come from the local corner, before
    // the transform, so rotation and scale don't disturb the mapping.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        positions.push_back(toScreen.Apply(c[i]));
        uvs.push_back(UvAt(rect, uv, c[i]));
    }
}

}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt) rt = GetComponent<RectTransform>();
    if (!rt || !sprite) return;
    // Only the part of the texture inside uvRect counts: a 256 pixel wide texture with
    // uvRect.width 0.5 gives 128.
    const Vec2 pixels{sprite->width() * uvRect.width, sprite->height() * uvRect.height};
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, pixels.x);
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, pixels.y);
}

Rect Image::DrawnRect(const Rect& local) const {
    // A zero height would break one of the two aspect divisions below, so the rect is then kept as
    // it is.
    if (!preserveAspect || !sprite || sprite->height() == 0 || local.height == 0) return local;
    const float spriteAspect =
        (sprite->width() * uvRect.width) / std::max(1e-6f, sprite->height() * uvRect.height);
    const float rectAspect = local.width / local.height;
    Rect r = local;
    // The sprite is relatively wider than the rect, so width is the limit and the spare height is
    // split evenly. A 200x100 sprite in a 100x100 rect has aspect 2 against 1: the height becomes
    // 50 and y moves up by 25.
    if (spriteAspect > rectAspect) {
        r.height = local.width / spriteAspect;
        r.y = local.y + (local.height - r.height) * 0.5f;
    } else {
        r.width = local.height * spriteAspect;
        r.x = local.x + (local.width - r.width) * 0.5f;
    }
    return r;
}

// Trims rect and uv by the same fraction, so the picture is cut off rather than squeezed.
// Radial360 matches neither branch and leaves both unchanged.
void Image::CropBar(FillMethod method, int origin, float amount, Rect& rect, Rect& uv) {
    const float a = Clamp01(amount);
    if (method == FillMethod::Horizontal) {
        const float cut = rect.width * (1 - a);
        const float cutUv = uv.width * (1 - a);
        // The kept part touches the origin's edge, so a right origin also moves the start. With
        // width 200 and amount 0.25, cut is 150: x advances by 150 and a width of 50 remains.
        if (origin == Right) {
            rect.x += cut;
            uv.x += cutUv;
        }
        rect.width -= cut;
        uv.width -= cutUv;
    } else if (method == FillMethod::Vertical) {
        const float cut = rect.height * (1 - a);
        const float cutUv = uv.height * (1 - a);
        if (origin == Top) {
            rect.y += cut;
            uv.y += cutUv;
        }
        rect.height -= cut;
        uv.height -= cutUv;
    }
}

void Image::RadialFan(const Affine2& toScreen, const Rect& rect, const Rect& uv, int origin,
                      float amount, bool clockwise, std::vector<Vec2>& positions,
                      std::vector<Vec2>& uvs) {
    const float a = Clamp01(amount);
    if (a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    const Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const Vec2 half{rect.width * 0.5f, rect.height * 0.5f};
    // The wipe starts at the middle of one edge; angles run on a square so that the sweep is
    // even across the rect's corners (45 degrees of sweep reaches a corner).
    constexpr float kPi = 3.14159265358979f;
    const float startByOrigin[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    // The origin is a plain int, so it is clamped to stay inside the table.
    const float start = startByOrigin[std::clamp(origin, 0, 3)];
    const float sweep = 2 * kPi * a * (clockwise ? -1.0f : 1.0f);
    // Point on the square's edge at an angle, stretched onto the rect.
    auto edgePoint = [&](float angle) {
        const Vec2 d{std::cos(angle), std::sin(angle)};
        // Dividing by the larger component pushes the unit vector out to the square: at 45 degrees
        // both become 1, which lands exactly on the rect's corner.
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        return centre + Vec2{d.x / m * half.x, d.y / m * half.y};
    };
    // Break the sweep at every corner (odd multiples of 45 degrees) it passes.
    float angles[8];
    int count = 0;
    angles[count++] = start;
    const float step = kPi / 2;
    const float dir = clockwise ? -1.0f : 1.0f;
    // This finds the corner at or below the start; an anticlockwise sweep needs the next one up.
    // From the bottom (-90 degrees) it gives -135, or -45 after the step.
    float corner = std::floor((start - kPi / 4) / step) * step + kPi / 4;
    if (!clockwise) corner += step;
    while (count < 6) {
        const float travelled = (corner - start) * dir;
        if (travelled <= 1e-6f) {
            corner += step * dir;
            continue;
        }
        // Without a break at each corner, a triangle's outer side would cut straight across it.
        // For amount 0.5 the corners at 45 and 135 degrees of travel are kept, and the one at 225
        // ends the loop.
        if (travelled >= std::abs(sweep)) break;
        angles[count++] = corner;
        corner += step * dir;
    }
    angles[count++] = start + sweep;
    for (int i = 0; i + 1 < count; ++i) {
        const Vec2 p[3] = {centre, edgePoint(angles[i]), edgePoint(angles[i + 1])};
        for (const Vec2& q : p) {
            positions.push_back(toScreen.Apply(q));
            uvs.push_back(UvAt(rect, uv, q));
        }
    }
}

void Image::Paint(Draw2D& draw, const UiNode& node) const {
    const Vec4 c = FinalColor(node);
    if (c.a <= 0) return;
    Rect local = DrawnRect(node.local);
    Rect uv = uvRect;
    const Texture* texture = sprite.get();
    // The box style applies only to an untextured Simple image; a sprite or a Filled type takes
    // the flat paths below.
    if (!box.IsPlain() && !texture && type == Type::Simple) {
        PaintRoundedBox(draw, node.toScreen, local, box, c, boxScratch_);
        return;
    }
    if (type == Type::Filled) {
        if (fillAmount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            positions_.clear();
            uvs_.clear();
            RadialFan(node.toScreen, local, uv, fillOrigin, fillAmount, fillClockwise, positions_,
                      uvs_);
            if (!positions_.empty()) draw.Triangles(positions_, uvs_, c, texture);
            return;
        }
        // Crops the local copies, so the image's own uvRect survives for the next paint.
        CropBar(fillMethod, fillOrigin, fillAmount, local, uv);
    }
    // Two opposite corners describe the screen rectangle only without rotation or mirroring. A
    // negative axis would give the quad a negative size, so such frames go through the triangles
    // below.
    if (node.toScreen.IsAxisAligned() && node.toScreen.axisX.x > 0 && node.toScreen.axisY.y > 0) {
        const Vec2 lo = node.toScreen.Apply({local.x, local.y});
        const Vec2 hi = node.toScreen.Apply({local.x + local.width, local.y + local.height});
        draw.Quad({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, c, texture, uv);
        return;
    }
    positions_.clear();
    uvs_.clear();
    QuadTriangles(node.toScreen, local, uv, positions_, uvs_);
    draw.Triangles(positions_, uvs_, c, texture);
}

}  // namespace engine
