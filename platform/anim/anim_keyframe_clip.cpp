/*
 * Plays tracks of keys by finding the two keys around a time and interpolating between them. The
 * constructor sorts each track and takes the channel list from the tracks in order, so track i,
 * channel i and output entry i belong to the same transform.
 */
#include "platform/anim/anim_keyframe_clip.h"

#include <algorithm>

namespace engine {

KeyframeClip::KeyframeClip(std::string name, float length, bool loop,
                           std::vector<KeyframeTrack> tracks, KeyInterpolation interpolation)
    : AnimationClip(std::move(name), length, loop),
      tracks_(std::move(tracks)),
      interpolation_(interpolation) {
    for (KeyframeTrack& track : tracks_) {
        // Stable, so keys that share a time keep their given order, and at that time Sample takes
        // the last of them.
        std::stable_sort(
            track.keys.begin(), track.keys.end(),
            [](const TransformKey& a, const TransformKey& b) { return a.time < b.time; });
        channels_.push_back(track.channel);
    }
}

void KeyframeClip::Sample(float time, std::span<ChannelPose> out) const {
    const std::size_t n = std::min(out.size(), tracks_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& keys = tracks_[i].keys;
        // The entry stays as the caller filled it; the Animator presets the rest pose.
        if (keys.empty()) continue;
        auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const TransformKey& k) { return t < k.time; });
        TransformKey value;
        if (next == keys.begin()) {
            value = keys.front();
        } else if (next == keys.end()) {
            value = keys.back();
        } else {
            const TransformKey& a = *(next - 1);
            const TransformKey& b = *next;
            const float span = b.time - a.time;
            float w = span > 0 ? (time - a.time) / span : 1.0f;
            // Keys at 1 s and 3 s sampled at 1.5 s give w = 0.25, which smoothing turns into
            // 0.0625 * 2.5 = 0.15625.
            if (interpolation_ == KeyInterpolation::Smooth) w = w * w * (3 - 2 * w);
            // Angles mix per component, so 0 to 350 degrees turns the long way.
            value.euler = a.euler + (b.euler - a.euler) * w;
            value.position = a.position + (b.position - a.position) * w;
        }
        out[i] = {QuatFromEuler(value.euler), value.position};
    }
}

}  // namespace engine
