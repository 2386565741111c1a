#pragma once
// A voice: one clip being played, with its own play position. Voices belong to the
// AudioSystem; a source owns one for its clip and borrows more for one-shots.

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"

namespace engine {

class AudioSource;

enum class VoiceState : std::uint8_t {
    Free,     // in the pool
    Stopped,  // held by a source, not playing
    Waiting,  // counting down a PlayDelayed delay
    Playing,
    Paused,
};

// What the output channel was last told.
enum class OutputState : std::uint8_t { Idle, Running, Paused };

struct Voice {
    std::shared_ptr<const AudioClip> clip;
    AudioSource* owner = nullptr;  // null for a system one-shot
    double cursor = 0.0;           // seconds into the clip
    double delay = 0.0;            // seconds left while Waiting
    float volumeScale = 1.0f;
    bool oneShot = false;
    VoiceState state = VoiceState::Free;
    VoiceState stateBeforePause = VoiceState::Playing;
    OutputState output = OutputState::Idle;
    int channel = -1;
    ChannelParams sent;
    bool sentValid = false;
};

enum class AdvanceResult : std::uint8_t { None, Started, Finished };

// Moves a Waiting or Playing voice on by `seconds` of real time, with the clip running at
// `rate` (the pitch). A delay that runs out mid-step starts the clip with the rest of the
// step; a looping clip wraps; any other clip reports Finished once its end is reached.
AdvanceResult AdvanceVoice(Voice& voice, double seconds, double rate, bool loop);

}  // namespace engine
