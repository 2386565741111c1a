#pragma once
// The scene's sound player of Move Stop Move: one music source, looping sources made as needed,
// and one-shot effect sources that are recycled once they have finished (a new source is made
// only while every earlier one is still playing). Effects play at the saved effect volume and
// the music at the saved music volume (percentages in the save record). Its clips are the
// arena's own synthesised sounds (MsmClip).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "shell/core/sound.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The arena's synthesised sounds: "msm_click", "msm_lose", "msm_throw", "msm_slash",
// "msm_enemy_die", "msm_player_die", "msm_victory", "msm_jump", "msm_fall", "msm_run",
// "msm_music". Made on first request and kept; an unknown name gives nullptr (logged).
std::shared_ptr<const engine::AudioClip> MsmClip(std::string_view name);

class Move_SoundController : public engine::Behaviour {
  public:
    static inline engine::Ref<Move_SoundController> Instance;
    static inline std::shared_ptr<const engine::AudioClip> CurrentBgClip;

    bool OnSound = true;
    bool OnMusic = true;
    engine::Ref<engine::AudioSource> BackgroundSound;
    std::vector<engine::Ref<engine::AudioSource>> LoopSound;
    std::vector<engine::Ref<engine::AudioSource>> Pools;
    std::vector<engine::Ref<engine::AudioSource>> Spawns;

    SoundInfor btnClick, loseBg, attack, attack_slash, eDie, pDie, victory, jump, fall;

    void Awake() override;
    void OnDestroy() override;

    // --- on the scene's instance (nothing without one)
    static void PlaySoundEffect(const SoundInfor& info);
    static void PlaySoundEffect(std::shared_ptr<const engine::AudioClip> clip, float volume);
    static void StopSoundEffect(const SoundInfor& info);  // does nothing: effects are short
    static void StopSoundEffect();
    static int PlayLoopSound(const SoundInfor& info);
    static void StopLoopSound(int id);
    static void PlayBackgroundSound(std::shared_ptr<const engine::AudioClip> clip, float volume,
                                    bool loop);
    static void PlayBackgroundSound(const SoundInfor* info, bool loop);
    static void StopBackgroundSound();
    static void StopAll();

    void PlaySound(std::shared_ptr<const engine::AudioClip> clip, float volume = 1.0f);
    int PlayLoop(std::shared_ptr<const engine::AudioClip> clip);
    void StopLoop(int id);
    void PlayBg(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop);

    // The saved volumes as 0..1.
    static float EffectVolume();
    static float MusicVolume();

  private:
    engine::AudioSource& AddSource();
};

}  // namespace game
