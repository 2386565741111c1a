/*
 * Wraps a pose function as an animation clip and makes the built-in humanoid clips available by
 * name. Sample computes a pose for the given time and writes it out in the bone order that
 * Channels reports.
 */
#include "platform/anim/humanoid_poses.h"

namespace engine {

HumanoidClip::HumanoidClip(std::string name, float length, bool loop, HumanPoseFunction pose)
    : AnimationClip(std::move(name), length, loop), pose_(std::move(pose)) {}

std::span<const std::string> HumanoidClip::Channels() const {
    return HumanBoneChannelNames();
}

void HumanoidClip::Sample(float time, std::span<ChannelPose> out) const {
    HumanPose pose;
    // Without a pose function the default pose is written.
    if (pose_) pose_(time, pose);
    // A shorter output span receives only the first bones.
    const std::size_t n = std::min(out.size(), pose.euler.size());
    for (std::size_t i = 0; i < n; ++i)
        out[i] = {PoseRotation(pose.euler[i]), {0, 0, 0}};
    // Must follow the loop, which zeroes every position it writes. Hips is index 0, so a non-empty
    // span is enough.
    if (!out.empty()) out[static_cast<std::size_t>(HumanBone::Hips)].position = pose.hipsOffset;
}

void RegisterHumanoidClips() {
    // Once per run, so that a clip the game registered later under the same name stays.
    static bool registered = false;
    if (registered) return;
    registered = true;
    for (const HumanoidClipInfo& info : HumanoidClips()) {
        ClipLibrary::Register(std::make_shared<HumanoidClip>(std::string(info.name), info.length,
                                                             info.loop, info.pose));
    }
}

const HumanoidClipInfo* FindHumanoidClip(std::string_view name) {
    for (const HumanoidClipInfo& info : HumanoidClips()) {
        if (info.name == name) return &info;
    }
    // Null means that no built-in clip has this name.
    return nullptr;
}

}  // namespace engine
