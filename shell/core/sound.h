#pragma once
// Every sound of the game goes through these components. They apply the player's volume
// settings (percent, 0 to 100) at the moment a sound starts: a sound's loudness is its asset's
// volume times the setting times 0.01.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_ahead.h"
#include "platform/core/behaviour.h"

namespace game {

// A sound as set up with the scene.
struct Data_Sound {
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;
    float delay = 0.0f;
    float pitch = 1.0f;
    bool isLoop = false;
};

// A clip and a loudness, for scene sound players.
struct SoundInfor {
    std::shared_ptr<const engine::AudioClip> Clip;
    float Volume = 1.0f;
};

// Plays one of a list of sounds on the audio source of its own object.
class SoundObject : public engine::Behaviour {
  public:
    int id = 0;
    bool playOnAwake = false;
    std::vector<Data_Sound> listDataSound;

    // Starts entry `id` after its delay; `pitch` below 0 means the entry's own pitch.
    void PlaySound(int id, float pitch = -1.0f);
    void Pause();
    void UnPause();
    void Enable();
    void Disable();
    engine::AudioSource* source() const { return source_.Get(); }

    void Awake() override;
    void OnEnable() override;

  private:
    engine::Ref<engine::AudioSource> source_;
};

// Plays whatever sound it is given on its source.
class SoundObject_Controll : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> audioSource;
    float delayView = 0.0f;
    float volume = -1.0f;  // above 0: used instead of the asset's volume

    // An absent sound or clip stops the source instead.
    void PlaySound(const Data_Sound* dataSound);
    void StopSound();
};

// The background music and the shared click sound of the shell's buttons.
class SoundManager : public engine::Behaviour {
  public:
    Data_Sound dataMusic;
    engine::Ref<SoundObject> sound_Click;

    // The catalogue clip `name` becomes the music, rendered on a worker thread (or taken from
    // the start-up's early render): the synthesis overlaps the start-up, and the music waits
    // only for what is left of it when it first plays.
    void RenderMusicAhead(std::string name);
    // Applies the music volume to the playing music without restarting it.
    void ReloadMusic();
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    void PlayClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Takes the music RenderMusicAhead rendered (waiting for it if need be).
    void TakeRenderedMusic();

    engine::Ref<engine::AudioSource> music_;
    engine::ClipAhead musicRendering_;
};

// Fixed sources played from animation events (no volume setting applied).
class SoundActive : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> hammer, saw, push, dynSaw, leftRight, cyc;
    void playHammer() { Play(hammer); }
    void playSaw() { Play(saw); }
    void playPush() { Play(push); }
    void playDynSaw() { Play(dynSaw); }
    void playLeftRight() { Play(leftRight); }
    void PlayCyc() { Play(cyc); }
    void None() {}

  private:
    static void Play(engine::Ref<engine::AudioSource>& source) {
        if (source) source->Play();
    }
};

}  // namespace game
