#pragma once
// A clip of keyframes per transform: for props and set pieces (a lid opening, a banner
// dropping, a clock hand) that an Animator plays like any other clip.
//
// Each track names a transform under the animated object (an empty name is the object
// itself) and lists keys of local Euler angles and position offsets, relative to the
// transform's rest pose, at given times. Between keys the values ease (smoothstep) or move
// linearly; before the first key and after the last they hold.

#include <string>
#include <vector>

#include "platform/anim/anim_clip.h"

namespace engine {

struct TransformKey {
    float time = 0;          // seconds
    Vec3 euler{0, 0, 0};     // degrees, relative to the rest rotation
    Vec3 position{0, 0, 0};  // offset from the rest position
};

struct KeyframeTrack {
    std::string channel;
    std::vector<TransformKey> keys;  // sorted by time on construction of the clip
};

enum class KeyInterpolation : std::uint8_t { Linear, Smooth };

class KeyframeClip final : public AnimationClip {
  public:
    KeyframeClip(std::string name, float length, bool loop, std::vector<KeyframeTrack> tracks,
                 KeyInterpolation interpolation = KeyInterpolation::Smooth);
    std::span<const std::string> Channels() const override { return channels_; }
    void Sample(float time, std::span<ChannelPose> out) const override;

  private:
    std::vector<KeyframeTrack> tracks_;
    std::vector<std::string> channels_;
    KeyInterpolation interpolation_;
};

}  // namespace engine
