/*
 * Plays clips through OpenAL while callers deal only in small channel numbers. OpenOpenAlOutput
 * opens a device and context and hands both to the output object, which closes them at the end.
 * Calls on a channel first go through SourceOf, which makes the context current and yields 0 for
 * an unknown channel, turning the call into a no-op. Start gets the clip's AL buffer from
 * BufferFor and keeps a reference to the clip, so that the buffer outlives its use by the source.
 * Check collects AL errors after the steps that can fail.
 */
#include "platform/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

// Limits only the log; errors past the tenth are still counted.
constexpr int kMaxLoggedErrors = 10;
// AL wants a strictly positive pitch.
constexpr float kMinAlPitch = 1e-3f;

// OpenAL's frame is right-handed (z toward the viewer); ours has z forward.
void ToAl(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Our forward (0, 0, 1) becomes (0, 0, -1), the direction an AL listener faces by default.
    out[2] = -v.z;
}

class OpenAlOutput final : public AudioOutput {
  public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        // The full device name can be asked for only when this extension is present; the older
        // query works without it.
        const bool enumerateAll = alcIsExtensionPresent(device_, "ALC_ENUMERATE_ALL_EXT");
        const ALCchar* name =
            alcGetString(device_, enumerateAll ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
        deviceName_ = name != nullptr ? name : "unknown";
        MakeCurrent();
        // With a rolloff of 1 the gain is reference / distance: a minimum distance of 2 gives 2 /
        // 8 = 0.25 at distance 8. Nearer than the minimum or farther than the maximum it stays
        // constant.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        Check("setting the distance model");
    }

    // The order matters: AL refuses to delete a buffer that a source still uses, so sources go
    // first. The context must stop being current before it is destroyed, and the device closes
    // last.
    ~OpenAlOutput() override {
        MakeCurrent();
        for (ALuint source : sources_) {
            if (source == 0) continue;
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
        }
        for (const CachedBuffer& cached : buffers_)
            alDeleteBuffers(1, &cached.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view BackendName() const override { return "OpenAL"; }
    std::string_view DeviceName() const override { return deviceName_; }

    int CreateChannel() override {
        MakeCurrent();
        ALuint source = 0;
        alGenSources(1, &source);
        // Returning before the tables are touched leaves them consistent; -1 is then ignored by
        // every other method.
        if (!Check("creating a source") || source == 0) return -1;
        int channel;
        // A reused slot has an empty `bound_` entry already, because DestroyChannel stops the
        // channel before freeing its number.
        if (!freeChannels_.empty()) {
            channel = freeChannels_.back();
            freeChannels_.pop_back();
            sources_[static_cast<std::size_t>(channel)] = source;
        } else {
            channel = static_cast<int>(sources_.size());
            sources_.push_back(source);
            // `bound_` grows in step with `sources_`, since both are indexed by channel.
            bound_.emplace_back();
        }
        return channel;
    }

    void DestroyChannel(int channel) override {
        const ALuint source = SourceOf(channel);
        if (source == 0) return;
        // Has to come while the source is still in the table, as Stop looks it up there. It also
        // lets go of the clip.
        Stop(channel);
        alDeleteSources(1, &source);
        Check("deleting a source");
        // Until the number is handed out again, calls with it do nothing.
        sources_[static_cast<std::size_t>(channel)] = 0;
        freeChannels_.push_back(channel);
    }

    void Start(int channel, const std::shared_ptr<const AudioClip>& clip,
               double offsetSeconds) override {
        const ALuint source = SourceOf(channel);
        if (source == 0 || !clip) return;
        auto& bound = bound_[static_cast<std::size_t>(channel)];
        // Rewinding puts the source in its initial state, where a new offset applies on play.
        alSourceRewind(source);
        // Replaying the same clip skips the buffer lookup. AL allows a new buffer only on a source
        // that isn't playing or paused, which the rewind has ensured.
        if (bound != clip) {
            const ALuint buffer = BufferFor(clip);
            // If the upload fails the channel stays silent, with its former clip still bound.
            if (buffer == 0) return;
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            bound = clip;
        }
        alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
        alSourcePlay(source);
        Check("starting a source");
    }

    void Pause(int channel) override {
        if (const ALuint source = SourceOf(channel)) {
            alSourcePause(source);
            Check("pausing a source");
        }
    }

    void Stop(int channel) override {
        if (const ALuint source = SourceOf(channel)) {
            alSourceStop(source);
            // The source drops the buffer before the clip reference goes; after that, BufferFor
            // may delete the buffer once the clip is freed.
            alSourcei(source, AL_BUFFER, 0);
            bound_[static_cast<std::size_t>(channel)].reset();
            Check("stopping a source");
        }
    }

    void Seek(int channel, double offsetSeconds) override {
        if (const ALuint source = SourceOf(channel)) {
            alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
            Check("seeking a source");
        }
    }

    void SetParams(int channel, const ChannelParams& p) override {
        const ALuint source = SourceOf(channel);
        if (source == 0) return;
        // AL rejects a negative gain, so it is raised to 0.
        alSourcef(source, AL_GAIN, std::max(0.0f, p.gain));
        alSourcef(source, AL_PITCH, std::max(kMinAlPitch, p.pitch));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // A sound without a place is put at the listener's own position, and its rolloff of 0
        // below keeps its level the same wherever the listener goes.
        alSourcei(source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
        ALfloat position[3] = {0.0f, 0.0f, 0.0f};
        if (p.spatial) ToAl(p.position, position);
        alSourcefv(source, AL_POSITION, position);
        alSourcef(source, AL_ROLLOFF_FACTOR, p.spatial ? 1.0f : 0.0f);
        alSourcef(source, AL_REFERENCE_DISTANCE, std::max(1e-3f, p.minDistance));
        // Keeps the maximum from falling below the minimum: 5 and 3 give 5 and 5.
        alSourcef(source, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
        Check("setting source parameters");
    }

    void SetListener(const ListenerParams& p) override {
        MakeCurrent();
        alListenerf(AL_GAIN, std::max(0.0f, p.gain));
        ALfloat position[3];
        ToAl(p.position, position);
        alListenerfv(AL_POSITION, position);
        // AL takes both directions in one array, forward first and then up.
        ALfloat orientation[6];
        ToAl(p.forward, orientation);
        ToAl(p.up, orientation + 3);
        alListenerfv(AL_ORIENTATION, orientation);
        Check("setting the listener");
    }

    bool IsChannelPlaying(int channel) const override {
        const ALuint source = SourceOf(channel);
        if (source == 0) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // A paused source counts as not playing, just like a stopped one.
        return state == AL_PLAYING;
    }

    double ChannelOffset(int channel) const override {
        const ALuint source = SourceOf(channel);
        if (source == 0) return -1.0;
        ALfloat seconds = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    int ErrorCount() const override { return errors_; }
    // Includes buffers of freed clips until the next upload removes them.
    int UploadedClipCount() const override { return static_cast<int>(buffers_.size()); }

  private:
    // The weak reference lets a clip be freed while its buffer is still cached.
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer;
    };

    // Compares ownership, not addresses, so an expired entry can't match a new clip that happens
    // to reuse the old one's memory.
    static bool SameClip(const std::weak_ptr<const AudioClip>& a,
                         const std::shared_ptr<const AudioClip>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }

    // AL calls act on whichever context is current, and other code may have switched it.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    ALuint SourceOf(int channel) const {
        if (channel < 0 || static_cast<std::size_t>(channel) >= sources_.size()) return 0;
        MakeCurrent();
        return sources_[static_cast<std::size_t>(channel)];
    }

    // The clip's buffer, uploaded on first use. Buffers of freed clips are deleted here: a
    // freed clip is bound to no source, since a channel holds its clip while bound.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        for (const CachedBuffer& cached : buffers_) {
            if (SameClip(cached.clip, clip)) return cached.buffer;
        }
        // Runs only when a clip needs uploading, so replaying cached clips costs just the search
        // above.
        std::erase_if(buffers_, [](const CachedBuffer& cached) {
            if (!cached.clip.expired()) return false;
            alDeleteBuffers(1, &cached.buffer);
            return true;
        });
        std::vector<ALshort> pcm(clip->sampleCount());
        const std::span<const float> samples = clip->samples();
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            // Clamping first keeps the result within 16 bits: 1.0 gives 32767, 0.5 gives 16384 and
            // -1.0 gives -32767.
            pcm[i] =
                static_cast<ALshort>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (!Check("creating a buffer") || buffer == 0) return 0;
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->frequency());
        // A failed buffer is deleted and not cached, so the next Start tries the upload again.
        if (!Check("uploading clip samples")) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_.push_back({clip, buffer});
        return buffer;
    }

    // Reading the error also clears it. An error from an earlier call that wasn't checked is
    // therefore reported under the next check's description.
    bool Check(const char* what) {
        const ALenum error = alGetError();
        if (error == AL_NO_ERROR) return true;
        if (++errors_ <= kMaxLoggedErrors) {
            Log::Warning("OpenAL error {:#x} while {}", static_cast<unsigned>(error), what);
        }
        return false;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string deviceName_;
    std::vector<ALuint> sources_;                          // by channel; 0 for a destroyed channel
    std::vector<std::shared_ptr<const AudioClip>> bound_;  // by channel
    std::vector<int> freeChannels_;
    std::vector<CachedBuffer> buffers_;
    int errors_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenOpenAlOutput(std::string_view deviceName) {
    // The view may not end in a null character, which alcOpenDevice needs, so the name is copied.
    const std::string name(deviceName);
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (device == nullptr) {
        Log::Warning("No audio device '{}' could be opened", name.empty() ? "(default)" : name);
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        Log::Warning("The audio device opened but gave no context (ALC error {:#x})",
                     static_cast<unsigned>(alcGetError(device)));
        // The context may exist and still have failed to become current, so it is released before
        // the device.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    alGetError();  // start with a clean error state
    return std::make_unique<OpenAlOutput>(device, context);
}

}  // namespace engine
