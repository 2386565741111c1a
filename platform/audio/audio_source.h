#pragma once
// Plays clips on a game object.
//
// Play starts the clip from the beginning, except that a position chosen with SetTime while
// the source was stopped is kept. Pause keeps the position for UnPause; Stop and the end of a
// non-looping clip go back to 0. While a PlayDelayed delay runs the source counts as playing.
// Enabling the component plays the clip when playOnAwake is set; disabling it stops it.
// Volume, pitch, loop, mute and the spatial settings may change at any time; a new clip takes
// effect at the next Play.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clipToPlay)
        : clip(std::move(clipToPlay)) {}
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate, 0.01..3 (it also scales how fast time() runs)
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;  // keeps playing while AudioSystem::SetPaused holds sound
    // 0: heard flat at the listener; 1: placed at this object (values below 0.5 count as 0).
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;    // full volume up to here
    float maxDistance = 500.0f;  // no further fading beyond here

    void Play();
    void PlayDelayed(float seconds);
    // Plays `oneShotClip` over whatever the source plays, at volume × volumeScale, without
    // touching the source's own clip, time or state. Stop, Pause and disabling reach it too.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();

    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    // The voice of the source's own clip, taken from the engine's audio system on first use.
    int EnsureVoice();
    bool CanPlay(const char* what) const;
    void Release();

    AudioSystem* system_ = nullptr;
    int voice_ = -1;
};

}  // namespace engine
