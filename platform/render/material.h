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
    // A blended surface whose look does not depend on its order among others like it: dark
    // decals on the ground (blending black is commutative). These draw first of the blended
    // surfaces, batched by mesh and texture instead of sorted far to near one by one.
    bool orderFree = false;

    bool IsBlended() const { return transparent || color.a < 1.0f; }
};

}  // namespace engine
