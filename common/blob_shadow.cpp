/*
 * Draws a soft dark disc under a figure or prop in place of a real shadow. AddBlobShadow builds
 * the disc as a child of its owner, and Place then runs once at set-up and again in LateUpdate.
 * Place takes x and z from the followed object and the height from the ground object, then shrinks
 * and fades the disc as the followed object rises above its resting height. The mesh and the
 * texture are built on first use and shared between discs, while size and opacity are set per
 * disc.
 */
#include "common/blob_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace game {
namespace {

// The disc's square is 10 units across, as the plane primitive it replaced (scales kept).
constexpr float kPlaneSize = 10.0f;

}  // namespace

const std::shared_ptr<const engine::Mesh>& BlobShadowMesh() {
    // Two triangles facing up: a shadow is unlit, so the plane primitive's grid of 200
    // triangles bought nothing and cost vertex and set-up work for every figure and prop.
    static const std::shared_ptr<const engine::Mesh> mesh = [] {
        constexpr float h = kPlaneSize * 0.5f;
        const engine::Vec3 positions[] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        const engine::Vec3 normals[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
        const engine::Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Wound clockwise seen from above, the renderer's front.
        const std::uint32_t triangles[] = {0, 2, 1, 0, 3, 2};
        auto m = std::make_shared<engine::Mesh>();
        m->SetVertices(positions);
        m->SetNormals(normals);
        m->SetUVs(uvs);
        m->SetTriangles(triangles);
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

const std::shared_ptr<engine::Texture>& BlobShadowTexture() {
    static const std::shared_ptr<engine::Texture> texture = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<engine::Texture>(kSize, kSize, engine::Vec4{0, 0, 0, 0});
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Samples at pixel centres, so the disc is symmetric: x = 0 gives about -0.984 and
                // x = 63 about +0.984.
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Dark in the middle, feathered over the outer half.
                const float edge = std::clamp((1.0f - r) / 0.55f, 0.0f, 1.0f);
                // Smoothstep of edge: fully opaque up to r = 0.45, 0.5 at r = 0.725, and zero from
                // r = 1, so the square's corners stay invisible.
                t->SetPixel(x, y, {0, 0, 0, edge * edge * (3 - 2 * edge)});
            }
        }
        return t;
    }();
    return texture;
}

// With null the reference is emptied and Place falls back to the parent.
void BlobShadow::Follow(engine::Transform* target) {
    target_ = target ? engine::Ref<engine::GameObject>(target->gameObject())
                     : engine::Ref<engine::GameObject>();
}

void BlobShadow::SetGround(engine::Transform* ground) {
    ground_ = ground ? engine::Ref<engine::GameObject>(ground->gameObject())
                     : engine::Ref<engine::GameObject>();
}

// Falls linearly from 1 on the ground to 0.4 at fadeHeight and stays there above it. With
// fadeHeight 2, a height of 1 gives 0.7. A fadeHeight of zero or less turns the shrinking off.
float BlobShadow::SizeFactor(float height) const {
    const float t = fadeHeight > 0 ? std::clamp(height / fadeHeight, 0.0f, 1.0f) : 0.0f;
    return 1.0f - 0.6f * t;
}

float BlobShadow::AlphaFactor(float height) const {
    const float t = fadeHeight > 0 ? std::clamp(height / fadeHeight, 0.0f, 1.0f) : 0.0f;
    return 1.0f - t;
}

void BlobShadow::Awake() {
    renderer_ = GetComponent<engine::MeshRenderer>();
}

void BlobShadow::Place() {
    engine::Transform* parent = transform().parent();
    engine::GameObject* target = target_.Get();
    engine::Transform* followed = target ? &target->transform() : parent;
    if (followed == nullptr) return;
    engine::GameObject* groundObject = ground_.Get();
    engine::Transform* ground = groundObject ? &groundObject->transform() : parent;
    const engine::Vec3 at = followed->position();
    // Without any ground, this choice makes the height below come out as zero, so the shadow keeps
    // its full size and darkness.
    const float groundY = ground ? ground->position().y : at.y - restHeight;
    // Heights are compared in the ground's own scale, so a scaled-up figure standing still
    // keeps its full shadow.
    const float groundScale = ground ? std::abs(ground->lossyScale().y) : 1.0f;
    // For example, 3 units above a ground scaled by 2 with restHeight 1 gives 3 / 2 - 1 = 0.5.
    // Below the resting height the result is held at 0.
    const float height =
        std::max(0.0f, (at.y - groundY) / std::max(groundScale, 1e-6f) - restHeight);

    // Position and rotation are set in world space, so the disc stays flat even when the parent
    // tilts.
    transform().SetPositionAndRotation({at.x, groundY + lift, at.z}, engine::Quat(1, 0, 0, 0));
    // Undo the parent's scale so that the disc keeps its own world size.
    const engine::Vec3 parentScale = parent ? parent->lossyScale() : engine::Vec3(1);
    // The mesh is 10 units wide, so radius 0.5 at full size gives 0.1, a disc 1 unit across; under
    // a parent scaled by 2 the local scale becomes 0.05.
    const float side = 2.0f * radius * SizeFactor(height) / kPlaneSize;
    // A parent flattened to almost zero on an axis counts as 1, which avoids dividing by zero.
    auto safe = [](float s) { return std::abs(s) > 1e-6f ? s : 1.0f; };
    transform().SetLocalScale(
        {side / safe(parentScale.x), 1.0f / safe(parentScale.y), side / safe(parentScale.z)});
    if (renderer_ == nullptr) renderer_ = GetComponent<engine::MeshRenderer>();
    if (renderer_ != nullptr) renderer_->material().color.a = darkness * AlphaFactor(height);
}

void BlobShadow::LateUpdate() {
    Place();
}

// An owner that already has a shadow gets that one back unchanged: the radius and target passed in
// are then ignored.
BlobShadow& AddBlobShadow(engine::GameObject& owner, float radius, engine::Transform* target) {
    if (engine::Transform* existing = owner.transform().Find("BlobShadow")) {
        if (auto* shadow = existing->gameObject().GetComponent<BlobShadow>()) return *shadow;
    }
    engine::GameObject& disc = owner.world().CreateObject("BlobShadow", &owner.transform());
    engine::Material material;
    // This alpha is only a starting value; Place overwrites it with darkness times the fade.
    material.color = {0, 0, 0, 0.45f};
    material.texture = BlobShadowTexture();
    material.unlit = true;
    material.transparent = true;
    material.orderFree = true;
    auto& renderer = disc.AddComponent<engine::MeshRenderer>(BlobShadowMesh(), material);
    renderer.castShadows = false;
    BlobShadow& shadow = disc.AddComponent<BlobShadow>();
    shadow.radius = radius;
    shadow.Follow(target);
    shadow.SetGround(&owner.transform());
    // The resting height is measured from the pose at this moment, so the target should be
    // standing normally when the shadow is added.
    if (target != nullptr)
        shadow.restHeight = target->position().y - owner.transform().position().y;
    // Comes last because it reads the radius, target, ground and resting height set above.
    shadow.Place();
    return shadow;
}

}  // namespace game
