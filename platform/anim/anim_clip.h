#pragma once
// Animation clips: what an Animator state plays.
//
// A clip animates a fixed list of channels, each named after a transform under the animated
// object (a bone). Sampling writes, per channel, a rotation and a position offset relative to
// the transform's rest pose, so one clip fits any rig whose bones carry the same names.
// Clips are shared, immutable and registered by name in the ClipLibrary so that controller
// states can name them.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// One channel's sample: applied as restRotation * rotation and restPosition + position.
struct ChannelPose {
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0, 0, 0};
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, bool loop);
    virtual ~AnimationClip() = default;

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }

    // Names of the transforms this clip moves, in the order Sample writes them.
    virtual std::span<const std::string> Channels() const = 0;
    // Writes the pose at `time` seconds into `out` (one entry per channel). `time` is already
    // wrapped into [0, length) for a looping clip and clamped to [0, length] otherwise.
    virtual void Sample(float time, std::span<ChannelPose> out) const = 0;

    // Forward motion carried by the clip, in the animated object's local frame, in units per
    // second (zero for clips that play in place).
    Vec3 rootVelocity{0, 0, 0};

    // Maps any state time to the clip's own time (wrap or clamp).
    float LocalTime(float stateTime) const;

  private:
    std::string name_;
    float length_;
    bool loop_;
};

// A clip that moves nothing: a state that only keeps time (a headless stand-in, or a state
// whose look is driven elsewhere).
class EmptyClip final : public AnimationClip {
  public:
    EmptyClip(std::string name, float length, bool loop)
        : AnimationClip(std::move(name), length, loop) {}
    std::span<const std::string> Channels() const override { return {}; }
    void Sample(float, std::span<ChannelPose>) const override {}
};

// A clip computed by a function of time over a given channel list.
class ProceduralClip final : public AnimationClip {
  public:
    using Sampler = std::function<void(float time, std::span<ChannelPose> out)>;
    ProceduralClip(std::string name, float length, bool loop, std::vector<std::string> channels,
                   Sampler sampler);
    std::span<const std::string> Channels() const override { return channels_; }
    void Sample(float time, std::span<ChannelPose> out) const override;

  private:
    std::vector<std::string> channels_;
    Sampler sampler_;
};

// Clips by name, shared by every controller of the run (main thread only).
namespace ClipLibrary {
// Adds or replaces the clip registered under its name.
void Register(std::shared_ptr<const AnimationClip> clip);
// The clip of that name, or null.
std::shared_ptr<const AnimationClip> Find(std::string_view name);
std::size_t Count();
}  // namespace ClipLibrary

}  // namespace engine
