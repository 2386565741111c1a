#pragma once
// A humanoid pose: one local rotation per bone (Euler degrees, relative to the rest pose) and an
// offset of the hips. The humanoid clips are functions of time that fill one in.
//
// Joint conventions (engine axes: x right, y up, z forward; a positive turn about +x takes +z
// toward -y):
//   - limbs hang along -y, so a negative x swings an arm or a thigh forward, a positive x back;
//   - a knee bends with a positive x (the foot goes back), an elbow with a negative x (the hand
//     comes forward); a foot points its toes down with a positive x;
//   - spine, chest, neck and head lean or nod forward with a positive x;
//   - a positive y turns the figure toward its right (its left side comes forward);
//   - a positive z raises the right arm or leg out to the side and tilts the torso toward the
//     figure's left; a negative z raises the left arm or leg.

#include <array>
#include <initializer_list>
#include <utility>

#include "platform/anim/humanoid_bones.h"
#include "platform/core/math.h"

namespace engine {

struct HumanPose {
    std::array<Vec3, kHumanBoneCount> euler{};  // degrees
    Vec3 hipsOffset{0, 0, 0};

    Vec3& operator[](HumanBone bone) { return euler[static_cast<std::size_t>(bone)]; }
    const Vec3& operator[](HumanBone bone) const { return euler[static_cast<std::size_t>(bone)]; }
};

// The rotation of Euler angles in degrees, as QuatFromEuler gives it (z, then x, then y), in
// closed form: the clips convert a whole skeleton's angles every frame.
Quat PoseRotation(Vec3 degrees);

// A pose from the bones it moves (the others stay at rest).
HumanPose MakePose(std::initializer_list<std::pair<HumanBone, Vec3>> bones,
                   Vec3 hipsOffset = {0, 0, 0});
// a + (b - a) * w, bone by bone.
HumanPose LerpPose(const HumanPose& a, const HumanPose& b, float w);

// Where a bone joint is, in the rig root's space, for a pose.
Vec3 BonePosition(const HumanPose& pose, HumanBone bone);
// Lowest point of both soles (heel or toe) above the root, for a pose.
float LowestSoleHeight(const HumanPose& pose);
// Raises or lowers the hips so that the lowest sole touches y = 0.
void PlantFeet(HumanPose& pose);
// The foot pitch that keeps a sole level given the thigh and knee pitches of its leg.
constexpr float LevelFootPitch(float thighPitch, float kneePitch) {
    return -(thighPitch + kneePitch);
}

}  // namespace engine
