/*
 * Runs a pool of voices that keep their own clock and mirrors them to an output device. Commands
 * from sources change a voice's state, then ApplyOutput compares the wanted output state with the
 * last one sent and issues a start, pause or stop only on a difference. Each frame Advance moves
 * the cursors in the input phase, and SyncOutput in the render phase pushes changed parameters and
 * the listener's pose. Sources and voices refer to each other, by index one way and by pointer the
 * other, so releasing a voice has to clear both links.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal_output.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.0f;
// Voices advance at the start of the frame, before game code reads time(); the output is
// brought up to date after the frame's game code has changed the sources.
constexpr int kAdvanceOrder = -1000;
constexpr int kSyncOrder = 1000;

// The four-iterator std::equal also compares lengths, so "nul" does not match "null". The cast
// matters because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

AudioBackend ResolveAudioBackend(AudioBackend requested, const char* environmentValue) {
    // Only Auto looks at the environment: unset or empty gives OpenAL, "NULL" or "0" gives Null,
    // and an unknown word is logged and treated as OpenAL.
    if (requested != AudioBackend::Auto) return requested;
    if (environmentValue == nullptr || *environmentValue == '\0') return AudioBackend::OpenAL;
    const std::string_view value(environmentValue);
    if (EqualsIgnoringCase(value, "null") || EqualsIgnoringCase(value, "none") || value == "0") {
        return AudioBackend::Null;
    }
    if (!EqualsIgnoringCase(value, "openal")) {
        Log::Warning("SD_AUDIO='{}' is not 'null' or 'openal'; trying OpenAL", value);
    }
    return AudioBackend::OpenAL;
}

AudioSystem& AudioSystem::Install(Engine& engine, AudioSettings settings) {
    // The first call decides: settings passed once a system exists are ignored, so custom settings
    // must come before any source or listener installs it with the defaults.
    if (AudioSystem* existing = engine.Get<AudioSystem>()) return *existing;
    return engine.Emplace<AudioSystem>(engine, std::move(settings));
}

AudioSystem::AudioSystem(Engine& engine, AudioSettings settings) : engine_(engine) {
    const AudioBackend backend = ResolveAudioBackend(settings.backend, std::getenv("SD_AUDIO"));
    if (backend == AudioBackend::OpenAL) {
        output_ = OpenOpenAlOutput(settings.device);
        if (output_) {
            Log::Info("Audio: OpenAL on device '{}'", output_->DeviceName());
        } else {
            Log::Info("Audio: null backend (no OpenAL device); sounds are silent");
        }
    } else {
        Log::Info("Audio: null backend (chosen by setting); sounds are silent");
    }
    if (!output_) output_ = MakeNullOutput();
    output_->SetListener(listenerParams_);

    advanceHook_ = engine_.AddHook(
        FramePhase::Input, [this] { Advance(engine_.clock().unscaledDeltaTime()); }, kAdvanceOrder);
    syncHook_ = engine_.AddHook(
        FramePhase::Render, [this] { SyncOutput(); }, kSyncOrder);
}

AudioSystem::~AudioSystem() {
    // Both hooks capture this, so they must be gone before the object is.
    engine_.RemoveHook(advanceHook_);
    engine_.RemoveHook(syncHook_);
    // Sources and a listener that outlive the system must not call back into it.
    for (Voice& v : voices_) {
        if (v.owner != nullptr) {
            v.owner->system_ = nullptr;
            v.owner->voice_ = -1;
        }
        if (v.channel >= 0) output_->DestroyChannel(v.channel);
    }
    for (AudioListener* listener : listeners_)
        listener->system_ = nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
    listenerParams_.gain = std::clamp(volume, 0.0f, 1.0f);
    output_->SetListener(listenerParams_);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Voice states stay as they are; Held turns Playing into a paused output, so lifting the pause
    // resumes the voices that were playing and not those paused by their source.
    for (Voice& v : voices_)
        ApplyOutput(v);
}

void AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    StartOneShot(nullptr, std::move(clip), volume);
}

std::shared_ptr<const AudioClip> AudioSystem::GameClip(std::string_view name) {
    if (const auto it = gameClips_.find(name); it != gameClips_.end()) return it->second;
    std::shared_ptr<const AudioClip> clip = MakeGameClip(name);
    // A null result is not kept, so an unknown name goes through MakeGameClip again on every
    // request.
    if (clip) gameClips_.emplace(std::string(name), clip);
    return clip;
}

int AudioSystem::activeVoiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.state == VoiceState::Playing || v.state == VoiceState::Waiting;
    }));
}

bool AudioSystem::OutputReportsPlaying(const AudioSource& source) const {
    if (source.system_ != this || source.voice_ < 0) return false;
    return output_->IsChannelPlaying(voice(source.voice_).channel);
}

double AudioSystem::OutputOffset(const AudioSource& source) const {
    if (source.system_ != this || source.voice_ < 0) return -1.0;
    return output_->ChannelOffset(voice(source.voice_).channel);
}

// --- voices

int AudioSystem::AcquireVoice(AudioSource* owner) {
    int index;
    // Reuses the most recently freed slot with its channel, else grows the pool. Slots are never
    // erased, so indices stay valid, but push_back can move the voices, so a Voice reference must
    // not be held across this call.
    if (!freeVoices_.empty()) {
        index = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        index = static_cast<int>(voices_.size());
        Voice fresh;
        fresh.channel = output_->CreateChannel();
        if (fresh.channel < 0 && !warnedNoChannel_) {
            warnedNoChannel_ = true;
            Log::Warning("The audio device has no channel left; extra sounds are silent");
        }
        voices_.push_back(std::move(fresh));
    }
    Voice& v = voice(index);
    v.owner = owner;
    v.state = VoiceState::Stopped;
    v.cursor = 0.0;
    v.delay = 0.0;
    v.volumeScale = 1.0f;
    v.oneShot = false;
    // Forces the next PushParams to send everything instead of comparing with what the previous
    // user of the slot sent.
    v.sentValid = false;
    return index;
}

void AudioSystem::ReleaseVoice(int index) {
    Voice& v = voice(index);
    // Free wants an idle output, so ApplyOutput stops the channel before the clip and owner are
    // dropped. The channel stays with the slot. The caller must forget the index, since a later
    // AcquireVoice may hand it out again.
    v.state = VoiceState::Free;
    ApplyOutput(v);
    v.clip.reset();
    v.owner = nullptr;
    freeVoices_.push_back(index);
}

void AudioSystem::PlayVoice(int index, std::shared_ptr<const AudioClip> clip, double from,
                            double delay) {
    Voice& v = voice(index);
    // ApplyOutput does nothing when the output is already Running, so a replay has to go through
    // Idle or the old clip would play on.
    if (v.output != OutputState::Idle) {
        output_->Stop(v.channel);
        v.output = OutputState::Idle;
    }
    v.clip = std::move(clip);
    v.cursor = std::clamp(from, 0.0, v.clip->lengthSeconds());
    v.delay = std::max(0.0, delay);
    v.state = v.delay > 0.0 ? VoiceState::Waiting : VoiceState::Playing;
    ApplyOutput(v);
}

void AudioSystem::PauseVoice(int index) {
    Voice& v = voice(index);
    if (v.state != VoiceState::Playing && v.state != VoiceState::Waiting) return;
    // Remembered so that a voice paused during its delay goes back to Waiting with the remaining
    // delay.
    v.stateBeforePause = v.state;
    v.state = VoiceState::Paused;
    ApplyOutput(v);
}

void AudioSystem::UnPauseVoice(int index) {
    Voice& v = voice(index);
    if (v.state != VoiceState::Paused) return;
    v.state = v.stateBeforePause;
    ApplyOutput(v);
}

void AudioSystem::StopVoice(int index) {
    Voice& v = voice(index);
    v.state = VoiceState::Stopped;
    v.cursor = 0.0;
    v.delay = 0.0;
    ApplyOutput(v);
    v.clip.reset();
}

void AudioSystem::SeekVoice(int index, double seconds) {
    Voice& v = voice(index);
    v.cursor = seconds;
    // A paused or waiting voice needs no device seek, since Start is given the cursor when the
    // voice next runs.
    if (v.output == OutputState::Running) output_->Seek(v.channel, seconds);
}

void AudioSystem::StartOneShot(AudioSource* owner, std::shared_ptr<const AudioClip> clip,
                               float scale) {
    if (!clip) {
        Log::Warning("PlayOneShot was given no clip");
        return;
    }
    const int index = AcquireVoice(owner);
    Voice& v = voice(index);
    v.oneShot = true;
    // Only the lower bound is limited: scale 2 with a source volume of 0.5 gives gain 1.
    v.volumeScale = std::max(0.0f, scale);
    PlayVoice(index, std::move(clip), 0.0, 0.0);
}

void AudioSystem::PauseOneShots(const AudioSource* owner, bool pause) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (!v.oneShot || v.owner != owner) continue;
        if (pause) {
            PauseVoice(static_cast<int>(i));
        } else {
            UnPauseVoice(static_cast<int>(i));
        }
    }
}

void AudioSystem::ReleaseOneShots(const AudioSource* owner) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (v.oneShot && v.owner == owner && v.state != VoiceState::Free) {
            ReleaseVoice(static_cast<int>(i));
        }
    }
}

// --- listener

void AudioSystem::AttachListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    if (!listeners_.empty()) {
        Log::Warning("More than one audio listener is enabled; '{}' is used", listener->name());
    }
    listeners_.push_back(listener);
    listener->system_ = this;
}

void AudioSystem::DetachListener(AudioListener* listener) {
    listener->system_ = nullptr;
    std::erase(listeners_, listener);
    // If others remain, the next SyncOutput takes the pose of the last one enabled. With none, the
    // pose returns to the defaults while the master volume is kept.
    if (!listeners_.empty()) return;
    const ListenerParams origin{.gain = listenerParams_.gain};
    if (!(origin == listenerParams_)) {
        listenerParams_ = origin;
        output_->SetListener(listenerParams_);
    }
}

// --- frame work

bool AudioSystem::Held(const Voice& v) const {
    return paused_ && !(v.owner != nullptr && v.owner->ignoreListenerPause);
}

ChannelParams AudioSystem::ParamsOf(const Voice& v) const {
    ChannelParams p;
    p.gain = v.volumeScale;
    if (const AudioSource* s = v.owner) {
        p.gain *= s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
        p.pitch = std::clamp(s->pitch, kMinPitch, kMaxPitch);
        p.loop = !v.oneShot && s->loop;
        p.spatial = s->spatialBlend >= 0.5f;
        if (p.spatial) p.position = s->transform().position();
        p.minDistance = std::max(0.0f, s->minDistance);
        // Keeps the range ordered: minDistance 10 with maxDistance 5 is sent as 10 and 10.
        p.maxDistance = std::max(p.minDistance, s->maxDistance);
    }
    return p;
}

void AudioSystem::PushParams(Voice& v) {
    const ChannelParams p = ParamsOf(v);
    if (v.sentValid && p == v.sent) return;
    output_->SetParams(v.channel, p);
    v.sent = p;
    v.sentValid = true;
}

void AudioSystem::ApplyOutput(Voice& v) {
    // Idle is the default because Waiting, Stopped and Free voices must all be silent.
    OutputState wanted = OutputState::Idle;
    if (v.state == VoiceState::Playing) {
        wanted = Held(v) ? OutputState::Paused : OutputState::Running;
    } else if (v.state == VoiceState::Paused) {
        wanted = OutputState::Paused;
    }
    if (wanted == v.output) return;
    switch (wanted) {
        case OutputState::Running:
            // Resuming also restarts at the voice's own position, which is the true one.
            PushParams(v);
            output_->Start(v.channel, v.clip, v.cursor);
            break;
        case OutputState::Paused:
            // v.output stays Idle here, so a later resume still starts the clip.
            if (v.output == OutputState::Idle) return;  // nothing was heard yet
            output_->Pause(v.channel);
            break;
        case OutputState::Idle:
            output_->Stop(v.channel);
            break;
    }
    v.output = wanted;
}

void AudioSystem::Advance(double seconds) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.state != VoiceState::Playing && v.state != VoiceState::Waiting) continue;
        if (Held(v)) continue;
        const AudioSource* s = v.owner;
        // Clamped as in ParamsOf so that the rate used for the cursor matches the pitch sent to
        // the device; 5 becomes 3 in both.
        const double rate = s != nullptr ? std::clamp(s->pitch, kMinPitch, kMaxPitch) : 1.0;
        const bool loop = !v.oneShot && s != nullptr && s->loop;
        switch (AdvanceVoice(v, seconds, rate, loop)) {
            case AdvanceResult::None:
                break;
            case AdvanceResult::Started:
                // While waiting the output is idle, so this is where a delayed voice first reaches
                // the device.
                ApplyOutput(v);
                break;
            case AdvanceResult::Finished:
                // A one-shot's slot goes back to the pool, while a source's own voice is only
                // stopped because the source still holds its index. Neither changes the size of
                // voices_, so the loop goes on undisturbed.
                if (v.oneShot) {
                    ReleaseVoice(static_cast<int>(i));
                } else {
                    StopVoice(static_cast<int>(i));
                }
                break;
        }
    }
}

void AudioSystem::SyncOutput() {
    for (Voice& v : voices_) {
        if (v.output != OutputState::Idle) PushParams(v);
    }
    if (!listeners_.empty()) {
        // Starts from the current values so the master volume survives, and a listener that has
        // not moved sends nothing.
        ListenerParams p = listenerParams_;
        const Transform& t = listeners_.back()->transform();
        p.position = t.position();
        p.forward = t.forward();
        p.up = t.up();
        if (!(p == listenerParams_)) {
            listenerParams_ = p;
            output_->SetListener(listenerParams_);
        }
    }
}

}  // namespace engine
