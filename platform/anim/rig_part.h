#pragma once
// One visible piece of a procedural figure, described without depending on the renderer.
//
// The part's GameObject sits at the centre of the shape, `offset` from its bone, unscaled.
// `size` gives the full extents: a box's width, height and depth; a sphere's diameters
// (unequal ones make an ellipsoid); a capsule's or a cylinder's diameter in x and z and its
// whole length along y. Whoever draws the figure turns each part into a mesh through the
// factory hook of HumanoidRig, and reads `color` (the look's colour for the part's slot).

#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {

enum class RigShape : std::uint8_t { Box, Sphere, Capsule, Cylinder };

enum class RigColorSlot : std::uint8_t { Skin, Shirt, Pants, Shoes, Hair, Eyes, Count };

inline constexpr int kRigColorSlotCount = static_cast<int>(RigColorSlot::Count);

class RigPart : public Behaviour {
  public:
    RigPart() = default;
    RigPart(RigShape shape, Vec3 size, Vec3 offset, RigColorSlot slot, Vec4 color)
        : shape(shape), size(size), offset(offset), slot(slot), color(color) {}

    RigShape shape = RigShape::Box;
    Vec3 size{0.1f, 0.1f, 0.1f};
    Vec3 offset{0, 0, 0};  // the part object's local position under its bone or slot
    RigColorSlot slot = RigColorSlot::Skin;
    Vec4 color{1, 1, 1, 1};
};

}  // namespace engine
