/*
 * Turns a state's running time into a clip's own time, computes poses through a stored function,
 * and keeps one table of clips by name for the whole process. A caller maps its time with
 * LocalTime first and passes the result to Sample. The table shares ownership, so replacing an
 * entry does not destroy a clip that someone else still holds.
 */
#include "platform/anim/anim_clip.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/log.h"

namespace engine {

// A length of zero or less becomes 1 second, since LocalTime and the Animator divide by it.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0 ? length : 1.0f), loop_(loop) {}

float AnimationClip::LocalTime(float stateTime) const {
    if (!loop_) return std::clamp(stateTime, 0.0f, length_);
    float wrapped = std::fmod(stateTime, length_);
    // fmod keeps the sign: with length 2, -0.5 stays -0.5 and becomes 1.5 here.
    if (wrapped < 0) wrapped += length_;
    // Adding the length to a tiny negative remainder can round to the length itself, which lies
    // outside the half-open range.
    return wrapped >= length_ ? 0.0f : wrapped;
}

ProceduralClip::ProceduralClip(std::string name, float length, bool loop,
                               std::vector<std::string> channels, Sampler sampler)
    : AnimationClip(std::move(name), length, loop),
      channels_(std::move(channels)),
      sampler_(std::move(sampler)) {}

void ProceduralClip::Sample(float time, std::span<ChannelPose> out) const {
    if (sampler_) sampler_(time, out);
}

namespace ClipLibrary {
namespace {
// Together with the transparent equal_to, lets Find search by string_view without building a
// string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, std::shared_ptr<const AnimationClip>, NameHash,
                                 std::equal_to<>>;
// Built on first use, so static initialisers elsewhere can already register clips.
Table& Clips() {
    static Table table;
    return table;
}
}  // namespace

void Register(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        Log::Warning("ClipLibrary: a null clip was not registered");
        return;
    }
    const std::string name = clip->name();
    Clips()[name] = std::move(clip);
}

std::shared_ptr<const AnimationClip> Find(std::string_view name) {
    auto& clips = Clips();
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::size_t Count() {
    return Clips().size();
}
}  // namespace ClipLibrary

}  // namespace engine
