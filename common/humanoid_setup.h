#pragma once
// Glue between the procedural humanoid and the renderer and physics: every rig part gets a mesh
// of its shape, and a rig can be described as a ragdoll.

#include <vector>

#include "platform/physics/ragdoll.h"

namespace engine {
class HumanoidRig;
}

namespace game {

// Points the rig's part hooks at the renderer (a MeshRenderer per part, recoloured with the
// look). Call once at start-up; headless runs may skip it.
void InstallHumanoidVisuals();

// The bones of a rig as ragdoll bodies: boxes for the hips and chest, a sphere for the head,
// capsules for the limbs, hinges at the knees and elbows.
std::vector<engine::RagdollBone> HumanoidRagdollBones(const engine::HumanoidRig& rig);

}  // namespace game
