#pragma once
// Glue between the procedural humanoid and the renderer and physics: every rig part gets a mesh
// of its shape, and a rig can be described as a ragdoll.

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/ragdoll.h"

namespace engine {
class HumanoidRig;
}

namespace engine {
class GameObject;
class Mesh;
class Transform;
class World;
enum class PrimitiveType;
struct Material;
}  // namespace engine

namespace game {

// A coloured primitive (box, sphere, cylinder...) at a local position and scale under `parent`,
// glowing with `emission` if given.
engine::GameObject& MakeSolid(engine::World& world, std::string name, engine::Transform* parent,
                              engine::PrimitiveType shape, engine::Vec3 position,
                              engine::Vec3 scale, engine::Vec4 color,
                              engine::Vec4 emission = {0, 0, 0, 0});
// The same with any mesh and a whole material (unlit, transparent, textured...).
engine::GameObject& MakeSolid(engine::World& world, std::string name, engine::Transform* parent,
                              std::shared_ptr<const engine::Mesh> mesh, engine::Vec3 position,
                              engine::Vec3 scale, const engine::Material& material);

// The radius of the blob shadow every humanoid gets with its visuals.
inline constexpr float kFigureShadowRadius = 0.34f;

// Points the rig's part hooks at the renderer (a MeshRenderer per part, recoloured with the
// look) and give each figure a blob shadow. Call once at start-up; headless runs may skip it.
void InstallHumanoidVisuals();

// The bones of a rig as ragdoll bodies: boxes for the hips and chest, a sphere for the head,
// capsules for the limbs, hinges at the knees and elbows.
std::vector<engine::RagdollBone> HumanoidRagdollBones(const engine::HumanoidRig& rig);

}  // namespace game
