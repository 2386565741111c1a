/*
 * Holds the humanoid's bones in one constant table and answers lookups from it. A row's position
 * equals its bone's enum value, so HumanBoneOf indexes directly, and a reordered enum needs its
 * rows reordered too. The channel names are string copies of the same table, in the same order.
 */
#include "platform/anim/humanoid_bones.h"

namespace engine {
namespace {

using B = HumanBone;
namespace P = HumanProportions;

// Hip joint 0.04 below the hips bone; knee, ankle follow from the leg lengths so that the
// ankle lands at kAnkleHeight: 0.95 - 0.04 - 0.42 - 0.41 = 0.08.
constexpr std::array<HumanBoneInfo, kHumanBoneCount> kBones{{
    {B::Hips, "Hips", B::Hips, {0, P::kHipsHeight, 0}},
    {B::Spine, "Spine", B::Hips, {0, 0.10f, 0}},
    {B::Chest, "Chest", B::Spine, {0, 0.20f, 0}},
    {B::Neck, "Neck", B::Chest, {0, 0.22f, 0}},
    {B::Head, "Head", B::Neck, {0, 0.08f, 0}},
    {B::LeftUpperArm, "LeftUpperArm", B::Chest, {-0.20f, 0.18f, 0}},
    {B::LeftLowerArm, "LeftLowerArm", B::LeftUpperArm, {0, -0.28f, 0}},
    {B::LeftHand, "LeftHand", B::LeftLowerArm, {0, -0.26f, 0}},
    {B::RightUpperArm, "RightUpperArm", B::Chest, {0.20f, 0.18f, 0}},
    {B::RightLowerArm, "RightLowerArm", B::RightUpperArm, {0, -0.28f, 0}},
    {B::RightHand, "RightHand", B::RightLowerArm, {0, -0.26f, 0}},
    {B::LeftUpperLeg, "LeftUpperLeg", B::Hips, {-0.10f, -0.04f, 0}},
    {B::LeftLowerLeg, "LeftLowerLeg", B::LeftUpperLeg, {0, -P::kUpperLegLength, 0}},
    {B::LeftFoot, "LeftFoot", B::LeftLowerLeg, {0, -P::kLowerLegLength, 0}},
    {B::RightUpperLeg, "RightUpperLeg", B::Hips, {0.10f, -0.04f, 0}},
    {B::RightLowerLeg, "RightLowerLeg", B::RightUpperLeg, {0, -P::kUpperLegLength, 0}},
    {B::RightFoot, "RightFoot", B::RightLowerLeg, {0, -P::kLowerLegLength, 0}},
}};

// Fails the build if the legs end 0.0001 or more above kAnkleHeight; the tolerance absorbs float
// rounding. The 0.04 repeats the upper leg offset in the table and has to change with it.
static_assert(P::kHipsHeight - 0.04f - P::kUpperLegLength - P::kLowerLegLength - P::kAnkleHeight <
                  1e-4f,
              "the legs must reach the ankle height");

}  // namespace

std::span<const HumanBoneInfo> HumanBones() {
    return kBones;
}

// There is no range check: Count is not a bone and must not be passed.
const HumanBoneInfo& HumanBoneOf(HumanBone bone) {
    return kBones[static_cast<std::size_t>(bone)];
}

std::string_view HumanBoneName(HumanBone bone) {
    return HumanBoneOf(bone).name;
}

std::span<const std::string> HumanBoneChannelNames() {
    // Built on the first call and kept for the rest of the run, so returned spans stay valid.
    static const std::array<std::string, kHumanBoneCount> names = [] {
        std::array<std::string, kHumanBoneCount> out;
        for (const HumanBoneInfo& info : kBones)
            out[static_cast<std::size_t>(info.bone)] = std::string(info.name);
        return out;
    }();
    return names;
}

}  // namespace engine
