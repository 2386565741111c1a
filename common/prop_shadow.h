#pragma once
// Blob shadows for props (trees, the doll, crates, posts, towers, obstacles): a prop's shadow is
// the figures' feathered disc (common/blob_shadow.h), sized from the prop's footprint seen from
// above and laid on the ground under it. The disc hangs from an anchor inside the prop, so a
// prop that slides, turns or swings carries its shadow along; with a fixed ground the shadow
// stays on that ground and shrinks and fades as the prop rises off it.

#include <optional>

#include "platform/core/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BlobShadow;

// What a prop covers, from the world bounds of every renderer under it (itself included).
struct PropFootprint {
    engine::Vec2 centre{0, 0};    // on the ground plane (x, z)
    engine::Vec2 halfSize{0, 0};  // half its extent along x and z
    float bottom = 0;             // its lowest point
    bool found = false;           // false when the prop has no renderer
};
PropFootprint FootprintOf(const engine::GameObject& prop);

// The disc's radius for a footprint: it covers the footprint's middle, but a long prop (a
// bench, a beam) does not get a disc far wider than it is.
float PropShadowRadius(engine::Vec2 halfSize, float spread = 1.0f);

struct PropShadowOptions {
    // The ground's height in the world, or a transform at the ground's height (a track that is
    // placed later); with neither, the prop's lowest point, and the shadow moves up and down
    // with the prop (a prop that stands on what it stands on).
    std::optional<float> groundY;
    engine::Transform* ground = nullptr;
    float spread = 1.0f;     // of the disc over the footprint
    float darkness = 0.38f;  // alpha at the disc's middle
    // The prop spins or swings about its own origin (a saw on its axle, a turning pillar): the
    // disc stays under the origin instead of under the footprint's middle, which would go round
    // with the prop.
    bool aroundPivot = false;
};

// Puts a blob shadow under `prop`; returns the existing one when the prop already has one, and
// nullptr when the prop has nothing drawn.
BlobShadow* AddPropShadow(engine::GameObject& prop, const PropShadowOptions& options = {});

}  // namespace game
