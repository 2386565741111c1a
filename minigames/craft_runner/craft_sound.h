#pragma once
// The Craft runner's scene sound player: one music source, a growing list of looping sources
// and a recycled pool of one-shot effect sources, with the race's named effects. Effects play
// at the player's effect volume and the music at the music volume (percent settings of the save
// record); the volume arguments of the calls are not used. Also the race's own synthesised
// clips (music, checkpoint chime, pad thump, saw whirr).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "shell/core/sound.h"

namespace engine {
class AudioSource;
}

namespace game {

class Craft_SoundController : public engine::Behaviour {
  public:
    static inline engine::Ref<Craft_SoundController> Instance;

    bool OnSound = true;
    bool OnMusic = true;
    engine::Ref<engine::AudioSource> BackgroundSound;
    std::vector<engine::Ref<engine::AudioSource>> LoopSound;
    std::vector<engine::Ref<engine::AudioSource>> Pools;
    std::vector<engine::Ref<engine::AudioSource>> Spawns;
    static inline std::shared_ptr<const engine::AudioClip> CurrentBgClip;

    SoundInfor btnClick, loseBg, victory, jump, pDie, fall, checkpoint, push;

    // --- on Instance (each does nothing without one)
    static void PlaySoundEffect(const SoundInfor& info);
    static void PlaySoundEffect(std::shared_ptr<const engine::AudioClip> clip, float volume);
    static void StopSoundEffect();
    static int PlayLoopSound(const SoundInfor& info);
    static void StopLoopSound(int id);
    static void PlayBackgroundSound(std::shared_ptr<const engine::AudioClip> clip, float volume,
                                    bool loop);
    static void StopBackgroundSound();
    static void StopAll();
    // Holds and resumes the music and the loops (the revive popup).
    static void PauseAll(bool pause);

    void PlaySound(std::shared_ptr<const engine::AudioClip> clip, float volume);
    int PlayLoop(std::shared_ptr<const engine::AudioClip> clip);
    void StopLoop(int id);
    void PlayBg(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop);

    int sourceCount() const { return static_cast<int>(Pools.size() + Spawns.size()); }

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::AudioSource& NewSource();
};

// The race's own sounds, rendered once and shared: "craft_music", "craft_checkpoint",
// "craft_push", "craft_saw". An unknown name gives nullptr.
std::shared_ptr<const engine::AudioClip> CraftClip(std::string_view name);

}  // namespace game
