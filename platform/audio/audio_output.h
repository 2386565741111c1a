#pragma once
// Where voices are heard: the OpenAL device, or nothing (the null output). The AudioSystem
// keeps every voice's play position itself and only tells the output what to do, so clip time
// behaves the same with or without a sound card.

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

namespace engine {

// Settings of one channel, pushed when they change. Positions are in the engine's frame.
struct ChannelParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;  // false: heard at the listener, unattenuated
    Vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    friend bool operator==(const ChannelParams&, const ChannelParams&) = default;
};

struct ListenerParams {
    float gain = 1.0f;  // master volume
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};

    friend bool operator==(const ListenerParams&, const ListenerParams&) = default;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    virtual std::string_view BackendName() const = 0;
    virtual std::string_view DeviceName() const = 0;

    // A channel plays one clip at a time. Returns -1 when the device has no channel left; the
    // voice then stays silent but keeps its time.
    virtual int CreateChannel() = 0;
    virtual void DestroyChannel(int channel) = 0;

    // (Re)starts `clip` from `offsetSeconds`.
    virtual void Start(int channel, const std::shared_ptr<const AudioClip>& clip,
                       double offsetSeconds) = 0;
    virtual void Pause(int channel) = 0;
    // Stops and lets go of the clip.
    virtual void Stop(int channel) = 0;
    virtual void Seek(int channel, double offsetSeconds) = 0;
    virtual void SetParams(int channel, const ChannelParams& params) = 0;
    virtual void SetListener(const ListenerParams& params) = 0;

    // What the device itself reports (diagnostics and tests).
    virtual bool IsChannelPlaying(int channel) const = 0;
    // Seconds into the clip, or -1 when the output keeps no position.
    virtual double ChannelOffset(int channel) const = 0;
    virtual int ErrorCount() const = 0;
    // Clips whose samples the device holds.
    virtual int UploadedClipCount() const = 0;
};

// Accepts every command and makes no sound.
std::unique_ptr<AudioOutput> MakeNullOutput();

}  // namespace engine
