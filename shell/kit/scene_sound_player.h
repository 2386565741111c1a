#pragma once
// A mini-game scene's sound player: one music source, looping sources made as needed, and
// one-shot effect sources that are recycled once they have finished (a new source is made only
// while every earlier one is still playing). Effects play at the saved effect volume and the
// music at the saved music volume (percentages in the save record); the volume arguments of the
// calls are not used.
//
// SceneSoundPlayer holds the sources and does the work. SceneSoundController<Game> adds what is
// one per game: the scene's `Instance` (the first that wakes; a later one destroys its own
// object), the music clip `CurrentBgClip`, and the static calls that act on `Instance` (each
// does nothing without one). A game derives its controller from it and lists its own effect
// records:
//
//     class Move_SoundController : public SceneSoundController<Move_SoundController> {
//       public:
//         SoundInfor btnClick, loseBg, attack;
//     };

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "shell/core/sound.h"

namespace engine {
class AudioSource;
}

namespace game {

class SceneSoundPlayer : public engine::Behaviour {
  public:
    bool OnSound = true;  // effects allowed
    bool OnMusic = true;  // music allowed
    engine::Ref<engine::AudioSource> BackgroundSound;
    std::vector<engine::Ref<engine::AudioSource>> LoopSound;
    std::vector<engine::Ref<engine::AudioSource>> Pools;   // idle effect sources
    std::vector<engine::Ref<engine::AudioSource>> Spawns;  // handed out: playing or finished

    // One effect, on a finished source if there is one, else on a new one.
    void PlaySound(std::shared_ptr<const engine::AudioClip> clip, float volume = 1.0f);
    // Starts a loop on the first looping source that is not playing, or on a new one; returns
    // its index.
    int PlayLoop(std::shared_ptr<const engine::AudioClip> clip);
    // Stops the loop at that index (nothing for an index that does not exist).
    void StopLoop(int id);
    // Restarts the music source with `clip` at the saved music volume (nothing while the music
    // is off).
    void PlayMusic(std::shared_ptr<const engine::AudioClip> clip, bool loop);
    // Stops every effect handed out and returns its source to the pool.
    void StopEffects();
    // Music at volume 0: it keeps running silently.
    void SilenceMusic();
    // The music at volume 1 (a missing music record).
    void UnmuteMusic();
    // Holds and resumes the music and the loops (the revive popup).
    void Pause(bool pause);

    // Effect sources made so far (idle and handed out).
    int sourceCount() const { return static_cast<int>(Pools.size() + Spawns.size()); }

    // The saved volumes as 0..1 (1 without a save record).
    static float EffectVolume();
    static float MusicVolume();

  protected:
    // Adds the music source to the object, at the saved music volume.
    void AddMusicSource();
    // Destroys this player's object: the scene already has a sound player.
    void GiveWay();

  private:
    engine::AudioSource& AddSource();
};

template <class Game>
class SceneSoundController : public SceneSoundPlayer {
  public:
    static inline engine::Ref<Game> Instance;
    static inline std::shared_ptr<const engine::AudioClip> CurrentBgClip;

    void Awake() override {
        if (Instance && Instance.Get() != Self()) {
            GiveWay();
            return;
        }
        Instance = engine::Ref<Game>(Self());
        AddMusicSource();
    }
    void OnDestroy() override {
        if (Instance.Get() == Self()) Instance.Reset();
    }

    // Plays `CurrentBgClip`: the clip and volume arguments are not used.
    void PlayBg(std::shared_ptr<const engine::AudioClip> /*clip*/, float /*volume*/, bool loop) {
        PlayMusic(CurrentBgClip, loop);
    }

    // --- on the scene's instance (nothing without one)
    static void PlaySoundEffect(const SoundInfor& info) {
        if (info.Clip) PlaySoundEffect(info.Clip, info.Volume);
    }
    static void PlaySoundEffect(std::shared_ptr<const engine::AudioClip> clip, float volume) {
        if (Game* self = Instance.Get()) self->PlaySound(std::move(clip), volume);
    }
    static void StopSoundEffect(const SoundInfor& /*info*/) {}  // does nothing: effects are short
    static void StopSoundEffect() {
        if (Game* self = Instance.Get()) self->StopEffects();
    }
    static int PlayLoopSound(const SoundInfor& info) {
        Game* self = Instance.Get();
        return self != nullptr && info.Clip ? self->PlayLoop(info.Clip) : -1;
    }
    static void StopLoopSound(int id) {
        if (Game* self = Instance.Get()) self->StopLoop(id);
    }
    static void PlayBackgroundSound(std::shared_ptr<const engine::AudioClip> clip, float volume,
                                    bool loop) {
        CurrentBgClip = clip;
        if (Game* self = Instance.Get()) self->PlayBg(std::move(clip), volume, loop);
    }
    // A missing record leaves the music as it is, at volume 1.
    static void PlayBackgroundSound(const SoundInfor* info, bool loop) {
        if (info == nullptr) {
            if (Game* self = Instance.Get()) self->UnmuteMusic();
            return;
        }
        PlayBackgroundSound(info->Clip, info->Volume, loop);
    }
    static void StopBackgroundSound() {
        if (Game* self = Instance.Get()) self->SilenceMusic();
    }
    static void StopAll() {
        StopBackgroundSound();
        StopSoundEffect();
    }
    static void PauseAll(bool pause) {
        if (Game* self = Instance.Get()) self->Pause(pause);
    }

  private:
    Game* Self() { return static_cast<Game*>(this); }
};

}  // namespace game
