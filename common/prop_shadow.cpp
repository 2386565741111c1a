/*
 * Measures a prop's drawn meshes in world space, turns that footprint into a disc radius and hangs
 * a blob shadow from a child anchor. AddPropShadow drives the rest: it first looks for an existing
 * disc by name, then calls FootprintOf and PropShadowRadius, and sets the ground and rest height
 * before placing the disc. Objects are created only once a footprint is found, so a prop without
 * meshes is left unchanged.
 */
#include "common/prop_shadow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/blob_shadow.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

constexpr const char* kAnchorName = "PropShadow";
constexpr const char* kGroundName = "PropShadowGround";

}  // namespace

PropFootprint FootprintOf(const engine::GameObject& prop) {
    std::vector<engine::MeshRenderer*> renderers;
    const_cast<engine::GameObject&>(prop).GetComponentsInChildren<engine::MeshRenderer>(renderers,
                                                                                        true);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The box starts inside out, so the first corner replaces every limit. The found flag keeps
    // these infinities out of the result when no mesh was measured.
    engine::Vec3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    PropFootprint footprint;
    for (const engine::MeshRenderer* renderer : renderers) {
        // Shadows already there are not part of what casts one.
        if (renderer->GetComponent<BlobShadow>() != nullptr || renderer->mesh() == nullptr)
            continue;
        const engine::Bounds& b = renderer->mesh()->bounds();
        const engine::Mat4& m = renderer->transform().localToWorldMatrix();
        // Bits 0, 1 and 2 of the counter choose the sign on x, y and z: 5 (binary 101) is +x, -y,
        // +z. Every corner is transformed because, once rotated, any of them may be the extreme
        // one.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 local =
                b.center + engine::Vec3{corner & 1 ? b.extents.x : -b.extents.x,
                                        corner & 2 ? b.extents.y : -b.extents.y,
                                        corner & 4 ? b.extents.z : -b.extents.z};
            const engine::Vec3 p = engine::Vec3(m * engine::Vec4(local, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        footprint.found = true;
    }
    if (!footprint.found) return footprint;
    footprint.centre = {(lo.x + hi.x) * 0.5f, (lo.z + hi.z) * 0.5f};
    footprint.halfSize = {(hi.x - lo.x) * 0.5f, (hi.z - lo.z) * 0.5f};
    footprint.bottom = lo.y;
    return footprint;
}

float PropShadowRadius(engine::Vec2 halfSize, float spread) {
    const float wide = std::max(halfSize.x, halfSize.y);
    const float narrow = std::min(halfSize.x, halfSize.y);
    // With spread 1, a beam of half size 2 by 0.25 gets min(2, 0.55) = 0.55, while a square of 0.5
    // keeps min(0.5, 0.95) = 0.5.
    return spread * std::min(wide, 1.6f * narrow + 0.15f);
}

BlobShadow* AddPropShadow(engine::GameObject& prop, const PropShadowOptions& options) {
    if (engine::Transform* anchor = prop.transform().Find(kAnchorName)) {
        if (engine::Transform* disc = anchor->Find("BlobShadow"))
            return disc->gameObject().GetComponent<BlobShadow>();
    }
    const PropFootprint footprint = FootprintOf(prop);
    if (!footprint.found) return nullptr;
    engine::World& world = prop.world();
    const bool onGround = options.groundY.has_value() || options.ground != nullptr;
    // The anchor sits at the footprint's middle (or the prop's pivot), inside the prop, so the
    // disc follows it wherever the prop goes: at the prop's foot, or with a ground of its own at
    // the prop's height.
    engine::GameObject& anchor = world.CreateObject(kAnchorName, &prop.transform());
    const engine::Vec3 pivot = prop.transform().position();
    const float anchorY = onGround || options.aroundPivot ? pivot.y : footprint.bottom;
    const engine::Vec2 under =
        options.aroundPivot ? engine::Vec2{pivot.x, pivot.z} : footprint.centre;
    anchor.transform().SetPosition({under.x, anchorY, under.y});
    BlobShadow& shadow = AddBlobShadow(
        anchor, std::max(0.05f, PropShadowRadius(footprint.halfSize, options.spread)));
    shadow.darkness = options.darkness;
    engine::Transform* ground = options.ground;
    // A transform in options.ground wins when both kinds of ground are given; groundY is then not
    // used.
    if (ground == nullptr && options.groundY) {
        // A ground of its own at a fixed height, outside the prop: the shadow stays on it.
        engine::GameObject& marker = world.CreateObject(kGroundName);
        marker.transform().SetPosition({footprint.centre.x, *options.groundY, footprint.centre.y});
        ground = &marker.transform();
    }
    if (ground != nullptr) {
        shadow.SetGround(ground);
        // The rest height is in the ground's own units: 2 above a ground scaled by 4 gives 0.5.
        // The lower limit avoids dividing by zero on a flattened ground, and an anchor below the
        // ground counts as height 0.
        const float scale = std::max(std::abs(ground->lossyScale().y), 1e-6f);
        shadow.restHeight = std::max(0.0f, (anchorY - ground->position().y) / scale);
    }
    shadow.Place();
    return &shadow;
}

}  // namespace game
