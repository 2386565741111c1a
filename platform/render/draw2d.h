#pragma once
// The 2D overlay drawing interface the UI layer paints with. Coordinates are screen pixels with
// the origin at the bottom left and y going up; colours are RGBA floats 0..1.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/math.h"

namespace engine {

class Texture;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

enum class TextAlign : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float size = 36.0f;
    Vec4 color{1, 1, 1, 1};
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1.0f;
};

class Draw2D {
  public:
    virtual ~Draw2D() = default;
    virtual void Quad(const Rect& rect, Vec4 color, const Texture* texture = nullptr,
                      Rect uv = {0, 0, 1, 1}) = 0;
    // Triangle list in screen pixels (for radial fills, rounded shapes); uvs may be empty.
    virtual void Triangles(std::span<const Vec2> positions, std::span<const Vec2> uvs, Vec4 color,
                           const Texture* texture = nullptr) = 0;
    // Triangle list with a colour per vertex (gradients). Without its own version a Draw2D draws
    // it in the first vertex's colour.
    virtual void ColoredTriangles(std::span<const Vec2> positions, std::span<const Vec2> uvs,
                                  std::span<const Vec4> colors, const Texture* texture = nullptr) {
        if (!colors.empty()) Triangles(positions, uvs, colors[0], texture);
    }
    virtual void Text(std::string_view utf8, const Rect& box, const TextStyle& style) = 0;
    virtual Vec2 MeasureText(std::string_view utf8, const TextStyle& style,
                             float maxWidth) const = 0;
    virtual void PushClip(const Rect& rect) = 0;  // nested clips intersect
    virtual void PopClip() = 0;
};

}  // namespace engine
