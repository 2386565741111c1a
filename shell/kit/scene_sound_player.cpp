/*
 * Plays a scene's music, loops and one-shot effects through audio sources added to the player's
 * own object. An effect source moves between two lists: Pools holds idle ones, Spawns those handed
 * out. PlaySound takes from Pools, refills it from finished entries in Spawns when it runs dry,
 * and adds a source only if that yields nothing. Loops stay in LoopSound, where their index is the
 * handle callers keep. Saved volumes are read when a sound starts, so a changed setting reaches a
 * playing source only at its next start.
 */
#include "shell/kit/scene_sound_player.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "shell/core/data_manager.h"

namespace game {

// The cast comes before the division so that a whole-number 80 gives 0.8 instead of 0.
float SceneSoundPlayer::EffectVolume() {
    return DataManager::ins ? static_cast<float>(DataManager::ins->gameSave.volumeSound) / 100.0f
                            : 1.0f;
}

float SceneSoundPlayer::MusicVolume() {
    return DataManager::ins ? static_cast<float>(DataManager::ins->gameSave.volumeMusic) / 100.0f
                            : 1.0f;
}

// Meant to run once per player, as the controller's Awake does: a second call would repoint
// BackgroundSound and leave the first source on the object with nothing referring to it.
void SceneSoundPlayer::AddMusicSource() {
    engine::AudioSource& music = AddSource();
    music.volume = MusicVolume();
    BackgroundSound = engine::Ref<engine::AudioSource>(music);
}

void SceneSoundPlayer::GiveWay() {
    world().Destroy(gameObject());
}

// With playOnAwake off, the new source stays silent until the caller has set its clip and volume
// and calls Play.
engine::AudioSource& SceneSoundPlayer::AddSource() {
    engine::AudioSource& source = gameObject().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    return source;
}

void SceneSoundPlayer::PlaySound(std::shared_ptr<const engine::AudioClip> clip, float /*volume*/) {
    if (!OnSound || !clip) return;
    // Runs at most twice: a sweep that moves a source leaves Pools non-empty, so the next pass
    // returns. With A finished and B playing in Spawns, the first pass moves A to Pools and the
    // second plays on A.
    for (;;) {
        while (!Pools.empty() && !Pools.front())
            Pools.erase(Pools.begin());
        if (!Pools.empty()) {
            // Copied, not referenced, because the erase below removes the front element.
            engine::Ref<engine::AudioSource> source = Pools.front();
            Pools.erase(Pools.begin());
            source->clip = std::move(clip);
            source->volume = EffectVolume();
            source->loop = false;
            source->Play();
            Spawns.push_back(source);
            return;
        }
        // Every finished source goes back to the pool; try again if one did.
        bool moved = false;
        // The index advances only when an entry stays; after an erase the next entry has slid into
        // position i. Entries whose source is gone are dropped without counting as moved.
        for (std::size_t i = 0; i < Spawns.size();) {
            if (!Spawns[i] || !Spawns[i]->isPlaying()) {
                if (Spawns[i]) {
                    Pools.push_back(Spawns[i]);
                    moved = true;
                }
                Spawns.erase(Spawns.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (!moved) break;
    }
    engine::AudioSource& source = AddSource();
    source.clip = std::move(clip);
    source.volume = EffectVolume();
    source.Play();
    Spawns.emplace_back(source);
}

// Slots are not removed here, even when their source is gone, so indices already returned stay
// valid. With loop 0 playing and loop 1 stopped this returns 1; with both playing it adds a source
// and returns 2.
int SceneSoundPlayer::PlayLoop(std::shared_ptr<const engine::AudioClip> clip) {
    for (std::size_t i = 0; i < LoopSound.size(); ++i) {
        engine::AudioSource* source = LoopSound[i].Get();
        if (source != nullptr && !source->isPlaying()) {
            source->clip = std::move(clip);
            source->volume = EffectVolume();
            source->Play();
            return static_cast<int>(i);
        }
    }
    engine::AudioSource& source = AddSource();
    source.clip = std::move(clip);
    source.loop = true;
    source.volume = EffectVolume();
    LoopSound.emplace_back(source);
    source.Play();
    return static_cast<int>(LoopSound.size()) - 1;
}

void SceneSoundPlayer::StopLoop(int id) {
    if (id < 0 || id >= static_cast<int>(LoopSound.size())) return;
    if (engine::AudioSource* source = LoopSound[static_cast<std::size_t>(id)].Get()) source->Stop();
}

void SceneSoundPlayer::PlayMusic(std::shared_ptr<const engine::AudioClip> clip, bool loop) {
    if (!OnMusic) return;
    engine::AudioSource* music = BackgroundSound.Get();
    if (music == nullptr) return;
    music->Stop();
    music->clip = std::move(clip);
    // Setting the volume again also ends an earlier SilenceMusic or UnmuteMusic.
    music->volume = MusicVolume();
    music->loop = loop;
    music->Play();
}

void SceneSoundPlayer::StopEffects() {
    for (engine::Ref<engine::AudioSource>& source : Spawns) {
        if (!source) continue;
        source->Stop();
        Pools.push_back(source);
    }
    // Cleared only after the loop, since erasing inside it would invalidate the iteration; this
    // also drops the empty entries skipped above.
    Spawns.clear();
}

void SceneSoundPlayer::SilenceMusic() {
    if (engine::AudioSource* music = BackgroundSound.Get()) music->volume = 0.0f;
}

void SceneSoundPlayer::UnmuteMusic() {
    if (engine::AudioSource* music = BackgroundSound.Get()) music->volume = 1.0f;
}

// Effects in Spawns are left alone and play out.
void SceneSoundPlayer::Pause(bool pause) {
    auto apply = [pause](engine::AudioSource* source) {
        if (source == nullptr) return;
        if (pause) {
            source->Pause();
        } else {
            source->UnPause();
        }
    };
    apply(BackgroundSound.Get());
    for (engine::Ref<engine::AudioSource>& loop : LoopSound)
        apply(loop.Get());
}

}  // namespace game
