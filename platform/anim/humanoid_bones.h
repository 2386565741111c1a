#pragma once
// The bones of the procedural humanoid: their names, parents and rest offsets.
//
// One table serves the rig builder (where to put each bone), the pose clips (which channels
// they drive) and the pose helpers (leg lengths for keeping the feet on the ground).
// Sizes are in units (metres); the figure stands about 1.8 tall with its soles at y = 0 of
// the rig's root, facing +z. "Left" is the figure's own left, on the -x side.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace engine {

enum class HumanBone : std::uint8_t {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count,
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

constexpr int ToIndex(HumanBone bone) {
    return static_cast<int>(bone);
}

struct HumanBoneInfo {
    HumanBone bone;
    std::string_view name;  // the bone GameObject's name, and the clip channel's
    HumanBone parent;       // Hips names itself: its parent is the rig's root
    Vec3 restOffset;        // local position under the parent
};

// In parent-before-child order.
std::span<const HumanBoneInfo> HumanBones();
const HumanBoneInfo& HumanBoneOf(HumanBone bone);
std::string_view HumanBoneName(HumanBone bone);
// The bone names as strings, in enum order (the humanoid clips' channel list).
std::span<const std::string> HumanBoneChannelNames();

namespace HumanProportions {
inline constexpr float kHipsHeight = 0.95f;
inline constexpr float kUpperLegLength = 0.42f;
inline constexpr float kLowerLegLength = 0.41f;
inline constexpr float kAnkleHeight = 0.08f;  // ankle joint above the sole
inline constexpr float kHeadRadius = 0.125f;
inline constexpr float kHeight = 1.8f;
}  // namespace HumanProportions

}  // namespace engine
