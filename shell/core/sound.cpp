/*
 * Plays effects and music on audio sources, scaled by the player's settings. Effects use
 * `volumeSound` and music uses `volumeMusic`, both read from the save when a sound is prepared.
 * Without a data manager, a clip or a source nothing starts. Each component finds or adds its
 * source in Awake, except SoundObject_Controll, which is handed one.
 */
#include "shell/core/sound.h"

#include "platform/core/game_object.h"
#include "shell/core/data_manager.h"

namespace game {
namespace {

// The record, when the save is available.
const GameSave* Save() {
    return DataManager::ins ? &DataManager::ins->gameSave : nullptr;
}

float SoundVolume(float assetVolume, const GameSave& save) {
    // An asset volume of 0.5 at a setting of 80 plays at 0.4.
    return assetVolume * static_cast<float>(save.volumeSound) * 0.01f;
}

void Prepare(engine::AudioSource& source, const Data_Sound& data, float volume, float pitch) {
    source.clip = data.clip;
    source.volume = volume;
    source.pitch = pitch;
    source.loop = data.isLoop;
}

void StartAfter(engine::AudioSource& source, float delay) {
    if (delay > 0.0f) {
        source.PlayDelayed(delay);
    } else {
        source.Play();
    }
}

}  // namespace

void SoundObject::Awake() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = &gameObject().AddComponent<engine::AudioSource>();
        // Keeps the added source from starting by itself; a source already on the object keeps its
        // own settings.
        source->playOnAwake = false;
    }
    source_ = engine::Ref<engine::AudioSource>(source);
}

void SoundObject::OnEnable() {
    const GameSave* save = Save();
    engine::AudioSource* source = source_.Get();
    if (source != nullptr && save != nullptr && id >= 0 &&
        id < static_cast<int>(listDataSound.size()) && listDataSound[id].clip) {
        const Data_Sound& data = listDataSound[static_cast<std::size_t>(id)];
        // Only loads entry `id` into the source, without starting it.
        Prepare(*source, data, SoundVolume(data.volume, *save), data.pitch);
    }
    // The automatic start uses entry 0 whatever `id` is, and -1 selects that entry's own pitch.
    if (playOnAwake) PlaySound(0, -1.0f);
}

void SoundObject::PlaySound(int index, float pitch) {
    if (index < 0 || index >= static_cast<int>(listDataSound.size())) return;
    const Data_Sound& data = listDataSound[static_cast<std::size_t>(index)];
    const GameSave* save = Save();
    engine::AudioSource* source = source_.Get();
    if (!data.clip || save == nullptr || source == nullptr) return;
    // A pitch of 0 is passed on as given; only negative values fall back to the entry's pitch.
    Prepare(*source, data, SoundVolume(data.volume, *save), pitch >= 0.0f ? pitch : data.pitch);
    StartAfter(*source, data.delay);
}

void SoundObject::Pause() {
    if (source_) source_->Pause();
}
void SoundObject::UnPause() {
    if (source_) source_->UnPause();
}
void SoundObject::Enable() {
    if (source_) source_->SetEnabled(true);
}
void SoundObject::Disable() {
    if (source_) source_->SetEnabled(false);
}

void SoundObject_Controll::PlaySound(const Data_Sound* dataSound) {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) return;
    const GameSave* save = Save();
    if (dataSound == nullptr || !dataSound->clip || save == nullptr) {
        source->Stop();
        return;
    }
    // The override replaces the asset's volume but is still scaled by the player's setting. Zero
    // does not count as an override, so it cannot be used to mute.
    const float base = volume > 0.0f ? volume : dataSound->volume;
    Prepare(*source, *dataSound, SoundVolume(base, *save), dataSound->pitch);
    delayView = dataSound->delay;
    StartAfter(*source, delayView);
}

void SoundObject_Controll::StopSound() {
    if (audioSource) audioSource->Stop();
}

void SoundManager::Awake() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = &gameObject().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
    }
    music_ = engine::Ref<engine::AudioSource>(source);
}

void SoundManager::RenderMusicAhead(std::string name) {
    musicRendering_ = engine::GameClipAhead(name);
}

void SoundManager::TakeRenderedMusic() {
    if (!musicRendering_.valid()) return;
    dataMusic.clip = musicRendering_.get();
    // Emptied after use, so later calls return at once and keep the clip already taken.
    musicRendering_ = {};
}

void SoundManager::OnEnable() {
    // Must come before the clip check below, which would otherwise see no music while a rendered
    // clip is waiting.
    TakeRenderedMusic();
    const GameSave* save = Save();
    engine::AudioSource* music = music_.Get();
    if (music == nullptr || !dataMusic.clip || save == nullptr) return;
    // Undoes the switch-off in OnDisable; the music then starts through Play.
    music->SetEnabled(true);
    music->clip = dataMusic.clip;
    music->volume = dataMusic.volume * static_cast<float>(save->volumeMusic) * 0.01f;
    music->Play();
}

void SoundManager::OnDisable() {
    if (music_) music_->SetEnabled(false);
}

void SoundManager::ReloadMusic() {
    TakeRenderedMusic();
    const GameSave* save = Save();
    engine::AudioSource* music = music_.Get();
    if (music == nullptr || !dataMusic.clip || save == nullptr) return;
    music->volume = dataMusic.volume * static_cast<float>(save->volumeMusic) * 0.01f;
}

void SoundManager::PlayClick() {
    if (sound_Click) sound_Click->PlaySound(0, -1.0f);
}

}  // namespace game
