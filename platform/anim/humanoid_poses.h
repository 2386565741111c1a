#pragma once
// The humanoid clips: procedural poses and motions of the contestants, guards and home figure.
//
// Each clip is a function of time filling a HumanPose. RegisterHumanoidClips() puts them in the
// ClipLibrary under the names below so that a controller state can name its clip:
//   loops:  Idle, Idle_InGame, Walk, Walk_Up, Run, Win, Dance, Pose_InGame_1 ... Pose_InGame_10,
//           Pose_InHome, Army_Idle, Army_Shoot, Fall, Push, Pull
//   once:   Dead, Attack, Ulti, Jump, GotShot, Stumble (they hold their last pose)
// All of them play in place (no root motion): the game moves its figures by physics.

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/anim/anim_clip.h"
#include "platform/anim/humanoid_pose.h"

namespace engine {

using HumanPoseFunction = std::function<void(float time, HumanPose& pose)>;

struct HumanoidClipInfo {
    std::string_view name;
    float length;  // seconds: one loop, or the whole motion
    bool loop;
    HumanPoseFunction pose;  // defined for any time; periodic in `length` when looping
};

// Every humanoid clip, in the order listed above.
std::span<const HumanoidClipInfo> HumanoidClips();
const HumanoidClipInfo* FindHumanoidClip(std::string_view name);

// Steps per second of the running gait (two steps make one loop of Run).
inline constexpr float kRunStepsPerSecond = 2.5f;
inline constexpr int kInGamePoseCount = 10;

// A clip over the humanoid bones, driven by a pose function.
class HumanoidClip final : public AnimationClip {
  public:
    HumanoidClip(std::string name, float length, bool loop, HumanPoseFunction pose);
    std::span<const std::string> Channels() const override;
    void Sample(float time, std::span<ChannelPose> out) const override;

  private:
    HumanPoseFunction pose_;
};

// Adds every humanoid clip to the ClipLibrary, once per run (later calls do nothing, so a clip
// registered afterwards under one of these names replaces the built-in one for good).
void RegisterHumanoidClips();

}  // namespace engine
