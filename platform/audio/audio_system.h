#pragma once
// The audio device of a run, and the voices it plays.
//
// Sound runs in real time: voices advance by the frame's unscaled time, so slowing or
// freezing the game (time scale) does not stretch or stop them; SetPaused does that. Each
// voice keeps its own play position and the output only mirrors it, so clip time, looping,
// delays and the end of a clip behave the same on the null backend as with a sound card.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/voice.h"
#include "platform/core/engine.h"

namespace engine {

class AudioSource;
class AudioListener;

enum class AudioBackend { Auto, OpenAL, Null };

struct AudioSettings {
    // Auto: the SD_AUDIO environment variable ("null" or "openal") decides, else OpenAL.
    AudioBackend backend = AudioBackend::Auto;
    std::string device;  // OpenAL device name; empty: the system default
};

// The backend to try: an explicit choice wins over the environment value (SD_AUDIO).
AudioBackend ResolveAudioBackend(AudioBackend requested, const char* environmentValue);

class AudioSystem final : public Subsystem {
  public:
    // The engine's audio system, made on first call. OpenAL falls back to the null backend
    // when no device opens, so a missing sound card never stops the game.
    static AudioSystem& Install(Engine& engine, AudioSettings settings = {});

    AudioSystem(Engine& engine, AudioSettings settings);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    std::string_view backendName() const { return output_->BackendName(); }
    std::string_view deviceName() const { return output_->DeviceName(); }
    bool isNullBackend() const { return backendName() == "null"; }

    float masterVolume() const { return listenerParams_.gain; }
    void SetMasterVolume(float volume);
    // Holds every voice except those of sources that ignore the pause (pause menus).
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // Plays a clip once at the listener, tied to no source (interface sounds).
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f);
    // A clip of the game catalogue (MakeGameClip), rendered on first request and kept.
    std::shared_ptr<const AudioClip> GameClip(std::string_view name);

    // --- diagnostics
    int activeVoiceCount() const;  // playing or waiting to play
    int voicePoolSize() const { return static_cast<int>(voices_.size()); }
    int outputErrorCount() const { return output_->ErrorCount(); }
    int uploadedClipCount() const { return output_->UploadedClipCount(); }
    // What the device reports for the source's clip voice (always false on the null backend).
    bool OutputReportsPlaying(const AudioSource& source) const;
    double OutputOffset(const AudioSource& source) const;

  private:
    friend class AudioSource;
    friend class AudioListener;

    // --- used by AudioSource
    int AcquireVoice(AudioSource* owner);
    void ReleaseVoice(int index);
    void PlayVoice(int index, std::shared_ptr<const AudioClip> clip, double from, double delay);
    void PauseVoice(int index);
    void UnPauseVoice(int index);
    void StopVoice(int index);
    void SeekVoice(int index, double seconds);
    void StartOneShot(AudioSource* owner, std::shared_ptr<const AudioClip> clip, float scale);
    void PauseOneShots(const AudioSource* owner, bool pause);
    void ReleaseOneShots(const AudioSource* owner);
    Voice& voice(int index) { return voices_[static_cast<std::size_t>(index)]; }
    const Voice& voice(int index) const { return voices_[static_cast<std::size_t>(index)]; }

    // --- used by AudioListener
    void AttachListener(AudioListener* listener);
    void DetachListener(AudioListener* listener);

    // --- frame work
    void Advance(double seconds);
    void SyncOutput();
    bool Held(const Voice& v) const;
    ChannelParams ParamsOf(const Voice& v) const;
    void PushParams(Voice& v);
    // Brings the output channel in line with the voice's state.
    void ApplyOutput(Voice& v);

    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<Voice> voices_;
    std::vector<int> freeVoices_;
    std::vector<AudioListener*> listeners_;  // enabled ones; the last is heard from
    ListenerParams listenerParams_;
    bool paused_ = false;
    bool warnedNoChannel_ = false;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> gameClips_;
    HookId advanceHook_ = 0;
    HookId syncHook_ = 0;
};

}  // namespace engine
