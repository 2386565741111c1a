/*
 * Turns play, pause and seek calls on a component into commands on a voice owned by the
 * AudioSystem. The source holds only a voice index, taken on first use and kept through Stop until
 * Release; state and position are read back from that voice. One-shots run on extra voices that
 * the system finds by their owner pointer, so Pause, UnPause, Stop and Release make a second call
 * for them.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

AudioSource::~AudioSource() {
    Release();
}

int AudioSource::EnsureVoice() {
    if (voice_ >= 0) return voice_;
    if (system_ == nullptr) system_ = &AudioSystem::Install(world().engine());
    voice_ = system_->AcquireVoice(this);
    return voice_;
}

// Runs from both OnDestroy and the destructor; clearing system_ makes the second run return at
// once. The system's own destructor clears it too, so a source may outlive the system.
void AudioSource::Release() {
    if (system_ == nullptr) return;
    system_->ReleaseOneShots(this);
    if (voice_ >= 0) system_->ReleaseVoice(voice_);
    voice_ = -1;
    system_ = nullptr;
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Log::Warning("{} on the audio source of '{}' is ignored: it is disabled or inactive", what,
                     name());
        return false;
    }
    return true;
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!CanPlay("Play")) return;
    if (!clip) {
        Log::Warning("The audio source of '{}' has no clip to play", name());
        return;
    }
    const int index = EnsureVoice();
    // A position set while stopped is where the clip starts; otherwise it starts over.
    const Voice& v = system_->voice(index);
    // Playing again while playing, waiting or paused restarts at 0; after SetTime(2) on a stopped
    // source the cursor is 2 and play starts there.
    const double from = v.state == VoiceState::Stopped ? v.cursor : 0.0;
    system_->PlayVoice(index, clip, from, seconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    // Takes the source's own voice even though the one-shot uses another: Pause, UnPause and Stop
    // return early while voice_ is negative and would miss the one-shot.
    EnsureVoice();
    system_->StartOneShot(this, std::move(oneShotClip), volumeScale);
}

void AudioSource::Pause() {
    if (voice_ < 0) return;
    system_->PauseVoice(voice_);
    system_->PauseOneShots(this, true);
}

void AudioSource::UnPause() {
    if (voice_ < 0) return;
    system_->UnPauseVoice(voice_);
    system_->PauseOneShots(this, false);
}

void AudioSource::Stop() {
    if (voice_ < 0) return;
    system_->StopVoice(voice_);
    system_->ReleaseOneShots(this);
}

bool AudioSource::isPlaying() const {
    if (voice_ < 0) return false;
    const VoiceState state = system_->voice(voice_).state;
    return state == VoiceState::Playing || state == VoiceState::Waiting;
}

bool AudioSource::isPaused() const {
    return voice_ >= 0 && system_->voice(voice_).state == VoiceState::Paused;
}

float AudioSource::time() const {
    return voice_ < 0 ? 0.0f : static_cast<float>(system_->voice(voice_).cursor);
}

void AudioSource::SetTime(float seconds) {
    const int index = EnsureVoice();
    const Voice& v = system_->voice(index);
    // The playing clip, or the one the next Play will start.
    const std::shared_ptr<const AudioClip>& target = v.state == VoiceState::Stopped ? clip : v.clip;
    if (!target) {
        Log::Warning("SetTime on the audio source of '{}' is ignored: it has no clip", name());
        return;
    }
    const double length = target->lengthSeconds();
    if (seconds < 0.0f || seconds > length) {
        Log::Warning("SetTime({}) on the audio source of '{}' is outside the clip (0..{:.3f} s)",
                     seconds, name(), length);
    }
    // An out-of-range time is warned about but still applied, clamped: -1 becomes 0, and 9 in a 4
    // s clip becomes 4.
    system_->SeekVoice(index, std::clamp(static_cast<double>(seconds), 0.0, length));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Release();
}

}  // namespace engine
