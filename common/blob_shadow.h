#pragma once
// A soft round shadow on the ground under a figure or a prop: a dark, feathered disc that lies
// flat under what it follows, whatever that does (walks, turns, leans, lies in a ragdoll heap),
// and grows smaller and fainter as its target rises above the ground. One draw per shadow, no
// shadow map: a few hundred contestants on screen stay within the frame budget.

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
class Texture;
class Transform;
}  // namespace engine

namespace game {

class BlobShadow : public engine::Behaviour {
  public:
    float radius = 0.35f;     // of the disc when its target stands on the ground (world units)
    float darkness = 0.45f;   // alpha at the disc's middle
    float lift = 0.012f;      // above the ground, to stay clear of it in the depth test
    float fadeHeight = 2.5f;  // height above rest at which the shadow is gone
    float restHeight = 0;     // the target's height over the ground when standing

    // What the disc follows across the ground (e.g. the hips); its parent when unset.
    void Follow(engine::Transform* target);
    // The ground is at the height of this transform (e.g. the figure's root, at its feet);
    // unset: at the shadow's parent's height.
    void SetGround(engine::Transform* ground);

    // Places the disc for the target's current position (also done every LateUpdate).
    void Place();
    // The disc's size and alpha factor for a target `height` above its rest height: 1 at rest,
    // shrinking to 0.4 and fading out at fadeHeight.
    float SizeFactor(float height) const;
    float AlphaFactor(float height) const;

    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> ground_;
    engine::MeshRenderer* renderer_ = nullptr;
};

// The shared feathered-disc picture of every blob shadow, and the flat square it is drawn on.
const std::shared_ptr<engine::Texture>& BlobShadowTexture();
const std::shared_ptr<const engine::Mesh>& BlobShadowMesh();

// Puts a blob shadow under `owner` (a child named "BlobShadow"), following `target` (the owner
// itself when null). Returns the existing one if the owner already has a shadow.
BlobShadow& AddBlobShadow(engine::GameObject& owner, float radius,
                          engine::Transform* target = nullptr);

}  // namespace game
