/*
 * Gives the procedural humanoid its meshes, its ground shadow and its ragdoll description.
 * InstallHumanoidVisuals registers two hooks on the rig class: AddVisual hangs a mesh under a part
 * and may add the figure's shadow, and Recolor later finds that mesh through the part.
 * HumanoidRagdollBones only reads a rig and returns descriptions of bodies, creating none itself.
 * The MakeSolid functions stand apart from the rig and build single mesh objects.
 */
#include "common/humanoid_setup.h"
#include "common/blob_shadow.h"

#include <cmath>

#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {
namespace {

engine::PrimitiveType MeshFor(engine::RigShape shape) {
    switch (shape) {
        case engine::RigShape::Sphere:
            return engine::PrimitiveType::Sphere;
        case engine::RigShape::Capsule:
            return engine::PrimitiveType::Capsule;
        case engine::RigShape::Cylinder:
            return engine::PrimitiveType::Cylinder;
        // Box leaves the switch for the return below, which also answers for a value that matches
        // no case.
        case engine::RigShape::Box:
            break;
    }
    return engine::PrimitiveType::Box;
}

// Unit primitives: box 1, sphere diameter 1, capsule and cylinder 1 wide and 2 tall.
engine::Vec3 ScaleFor(engine::RigShape shape, engine::Vec3 size) {
    // These primitives are 2 tall, so height is halved: a capsule of size y 0.4 gets scale 0.2,
    // and 2 * 0.2 is 0.4 again.
    if (shape == engine::RigShape::Capsule || shape == engine::RigShape::Cylinder) {
        return {size.x, size.y * 0.5f, size.z};
    }
    return size;
}

// The first part hung on the hips bone puts the figure's blob shadow under its root: the disc
// follows the hips (walking, leaning, a ragdoll on the floor) at the height of the feet.
void AddShadowUnderFigure(engine::GameObject& part) {
    // Expects the part directly under its bone and the hips directly under the object that carries
    // the rig. With other nesting the function returns without adding a shadow.
    engine::Transform* bone = part.transform().parent();
    engine::Transform* root = bone ? bone->parent() : nullptr;
    if (root == nullptr) return;
    auto* rig = root->gameObject().GetComponent<engine::HumanoidRig>();
    // Limiting this to the hips keeps the parts of other bones from asking for a shadow. A second
    // part on the hips does get through, but AddBlobShadow then returns the existing shadow.
    if (rig == nullptr || rig->GetBone(engine::HumanBone::Hips) != bone) return;
    AddBlobShadow(root->gameObject(), kFigureShadowRadius, bone);
}

void AddVisual(engine::GameObject& part, const engine::RigPart& description) {
    // The mesh sits on a child of its own, so its scale does not stretch other things hung on the
    // part.
    engine::GameObject& visual = part.world().CreateObject("Mesh", &part.transform());
    visual.transform().SetLocalScale(ScaleFor(description.shape, description.size));
    auto& renderer = visual.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(engine::Mesh::Primitive(MeshFor(description.shape)));
    renderer.SetColor(description.color);
    AddShadowUnderFigure(part);
}

void Recolor(engine::GameObject& part, const engine::RigPart& description) {
    // Does nothing for a part without a renderer.
    if (auto* renderer = part.GetComponentInChildren<engine::MeshRenderer>(true)) {
        renderer->SetColor(description.color);
    }
}

// Index of the longest component, 0 for x, 1 for y, 2 for z, ignoring sign: (0, -0.4, 0.1) gives
// 1. Ties go to the later axis, so a zero vector gives 2.
int DominantAxis(engine::Vec3 v) {
    const engine::Vec3 a = glm::abs(v);
    return a.x > a.y ? (a.x > a.z ? 0 : 2) : (a.y > a.z ? 1 : 2);
}

}  // namespace

engine::GameObject& MakeSolid(engine::World& world, std::string name, engine::Transform* parent,
                              engine::PrimitiveType shape, engine::Vec3 position,
                              engine::Vec3 scale, engine::Vec4 color, engine::Vec4 emission) {
    // Only colour and emission are set; the other material fields keep their defaults.
    engine::Material material;
    material.color = color;
    material.emission = emission;
    return MakeSolid(world, std::move(name), parent, engine::Mesh::Primitive(shape), position,
                     scale, material);
}

engine::GameObject& MakeSolid(engine::World& world, std::string name, engine::Transform* parent,
                              std::shared_ptr<const engine::Mesh> mesh, engine::Vec3 position,
                              engine::Vec3 scale, const engine::Material& material) {
    engine::GameObject& go = world.CreateObject(std::move(name), parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale(scale);
    go.AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return go;
}

void InstallHumanoidVisuals() {
    // Both hooks belong to the rig class, not to one figure, so a single call serves them all.
    engine::HumanoidRig::SetPartVisualFactory(AddVisual);
    engine::HumanoidRig::SetPartRecolorHook(Recolor);
}

std::vector<engine::RagdollBone> HumanoidRagdollBones(const engine::HumanoidRig& rig) {
    using engine::HumanBone;
    std::vector<engine::RagdollBone> bones;
    auto bone = [&](HumanBone b) { return rig.GetBone(b); };

    // The hips have no parentBone and are the root of the ragdoll. Bodies are appended parent
    // first, so a body's parent comes earlier in the list; keep that order when adding bones.
    engine::RagdollBone hips;
    hips.bone = bone(HumanBone::Hips);
    hips.shape = engine::RagdollShape::Box;
    hips.size = {0.34f, 0.22f, 0.2f};
    hips.mass = 3.0f;
    bones.push_back(hips);

    engine::RagdollBone chest;
    chest.bone = bone(HumanBone::Chest);
    chest.parentBone = bone(HumanBone::Hips);
    chest.shape = engine::RagdollShape::Box;
    chest.size = {0.38f, 0.42f, 0.22f};
    chest.center = {0, 0.12f, 0};
    chest.mass = 4.0f;
    chest.swingLimit = 25.0f;
    bones.push_back(chest);

    engine::RagdollBone head;
    head.bone = bone(HumanBone::Head);
    head.parentBone = bone(HumanBone::Chest);
    head.shape = engine::RagdollShape::Sphere;
    head.size = {0.13f, 0.13f, 0.13f};
    head.center = {0, 0.1f, 0};
    head.mass = 1.2f;
    bones.push_back(head);

    // A limb segment reaches from its bone to the next one down the chain.
    auto limb = [&](HumanBone b, HumanBone parent, HumanBone next, float radius, bool hinge) {
        engine::Transform* t = bone(b);
        engine::Transform* n = bone(next);
        // Without the next bone there is no length to measure, so the segment is left out.
        if (t == nullptr || n == nullptr) return;
        // The next bone's local position serves as the segment's vector, which holds only while it
        // is a direct child of this bone. A reach of (0, -0.4, 0) gives axis 1, length 0.4 and
        // centre (0, -0.2, 0).
        const engine::Vec3 reach = n->localPosition();
        engine::RagdollBone r;
        r.bone = t;
        r.parentBone = bone(parent);
        r.shape = engine::RagdollShape::Capsule;
        r.axis = DominantAxis(reach);
        // The length goes in the middle component whichever axis the capsule lies along; r.axis
        // carries the direction.
        r.size = {radius, glm::length(reach), radius};
        r.center = reach * 0.5f;
        r.mass = 1.0f;
        // Elbows and knees turn about x alone; upper arms and upper legs keep the default joint.
        if (hinge) {
            r.joint = engine::RagdollJoint::Hinge;
            r.jointAxis = {1, 0, 0};
        }
        bones.push_back(r);
    };
    limb(HumanBone::LeftUpperArm, HumanBone::Chest, HumanBone::LeftLowerArm, 0.05f, false);
    limb(HumanBone::LeftLowerArm, HumanBone::LeftUpperArm, HumanBone::LeftHand, 0.045f, true);
    limb(HumanBone::RightUpperArm, HumanBone::Chest, HumanBone::RightLowerArm, 0.05f, false);
    limb(HumanBone::RightLowerArm, HumanBone::RightUpperArm, HumanBone::RightHand, 0.045f, true);
    limb(HumanBone::LeftUpperLeg, HumanBone::Hips, HumanBone::LeftLowerLeg, 0.07f, false);
    limb(HumanBone::LeftLowerLeg, HumanBone::LeftUpperLeg, HumanBone::LeftFoot, 0.06f, true);
    limb(HumanBone::RightUpperLeg, HumanBone::Hips, HumanBone::RightLowerLeg, 0.07f, false);
    limb(HumanBone::RightLowerLeg, HumanBone::RightUpperLeg, HumanBone::RightFoot, 0.06f, true);
    return bones;
}

}  // namespace game
