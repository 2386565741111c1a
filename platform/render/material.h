#pragma once
// How a surface looks: a colour (alpha blends when below 1 or when `transparent`), an optional
// texture multiplied in, an emission added on top (glowing eyes), and unlit for flat colours.

#include <memory>

#include "platform/core/math.h"

namespace engine {

class Texture;

struct Material {
    Vec4 color{1, 1, 1, 1};
    std::shared_ptr<const Texture> texture;
    Vec4 emission{0, 0, 0, 0};  // rgb added after lighting (alpha unused)
    bool unlit = false;
    bool transparent = false;

    bool IsBlended() const { return transparent || color.a < 1.0f; }
};

}  // namespace engine
