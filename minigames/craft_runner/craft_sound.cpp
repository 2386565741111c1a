#include "minigames/craft_runner/craft_sound.h"

#include <array>

#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "shell/core/data_manager.h"

namespace game {
namespace {

float EffectVolume() {
    return DataManager::ins ? static_cast<float>(DataManager::ins->gameSave.volumeSound) / 100.0f
                            : 1.0f;
}

float MusicVolume() {
    return DataManager::ins ? static_cast<float>(DataManager::ins->gameSave.volumeMusic) / 100.0f
                            : 1.0f;
}

using namespace engine::Synth;
using Samples = std::vector<float>;

float Hz(std::string_view note) {
    return NoteFrequency(note).value_or(0.0f);
}

// A bouncy two-bar loop: bass on the beat, a square-wave hook and a hi-hat tick.
Samples RaceMusic() {
    constexpr float kBeat = 0.2f;
    Samples out =
        RenderMelody(ParseNotes("C3:2 C3:2 G2:2 G2:2 A2:2 A2:2 F2:2 G2:2", kBeat),
                     {.waveform = Waveform::Triangle, .amplitude = 0.45f, .legato = 0.7f});
    MixInto(out,
            RenderMelody(ParseNotes("E5:1 G5:1 C6:2 G5:1 E5:1 D5:2 C5:1 E5:1 A5:2 G5:2 F5:1 "
                                    "E5:1 D5:2",
                                    kBeat),
                         {.waveform = Waveform::Square, .amplitude = 0.12f, .legato = 0.6f}),
            0.0f);
    for (int i = 0; i < 16; ++i) {
        MixInto(out,
                RenderNoise({.duration = 0.03f,
                             .amplitude = 0.12f,
                             .envelope = {0.001f, 0.0f, 1.0f, 0.02f},
                             .highPassHz = 6000.0f,
                             .seed = 7}),
                static_cast<float>(i) * kBeat + kBeat * 0.5f);
    }
    out.resize(SamplesFor(16.0f * kBeat), 0.0f);
    return out;
}

Samples Chime() {
    return RenderMelody(ParseNotes("G5:1 C6:1 E6:3", 0.07f),
                        {.waveform = Waveform::Sine,
                         .amplitude = 0.5f,
                         .envelope = {0.002f, 0.05f, 0.6f, 0.1f},
                         .legato = 1.0f});
}

Samples Thump() {
    Samples out = RenderTone({.waveform = Waveform::Sine,
                              .frequency = 180.0f,
                              .endFrequency = 60.0f,
                              .duration = 0.25f,
                              .amplitude = 0.8f,
                              .envelope = {0.002f, 0.0f, 1.0f, 0.05f},
                              .decayPerSecond = 12.0f});
    MixInto(out,
            RenderTone({.waveform = Waveform::Square,
                        .frequency = 300.0f,
                        .endFrequency = 700.0f,
                        .duration = 0.18f,
                        .amplitude = 0.15f}),
            0.03f);
    return out;
}

Samples Whirr() {
    Samples out = RenderTone({.waveform = Waveform::Saw,
                              .frequency = Hz("A3"),
                              .duration = 1.0f,
                              .amplitude = 0.12f,
                              .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
                              .vibratoHz = 8.0f,
                              .vibratoSemitones = 0.4f});
    MixInto(out,
            RenderNoise({.duration = 1.0f,
                         .amplitude = 0.08f,
                         .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
                         .highPassHz = 2500.0f,
                         .seed = 3}),
            0.0f);
    return out;
}

struct Entry {
    std::string_view name;
    Samples (*render)();
};
constexpr std::array<Entry, 4> kClips{{{"craft_music", RaceMusic},
                                       {"craft_checkpoint", Chime},
                                       {"craft_push", Thump},
                                       {"craft_saw", Whirr}}};

}  // namespace

std::shared_ptr<const engine::AudioClip> CraftClip(std::string_view name) {
    static std::array<std::shared_ptr<const engine::AudioClip>, kClips.size()> made;
    for (std::size_t i = 0; i < kClips.size(); ++i) {
        if (kClips[i].name != name) continue;
        if (!made[i]) {
            Samples samples = kClips[i].render();
            LimitPeak(samples);
            made[i] = engine::AudioClip::Create(std::string(name), std::move(samples));
        }
        return made[i];
    }
    return nullptr;
}

void Craft_SoundController::Awake() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    Instance = engine::Ref<Craft_SoundController>(this);
    engine::AudioSource& music = gameObject().AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.volume = MusicVolume();
    BackgroundSound = engine::Ref<engine::AudioSource>(music);
}

void Craft_SoundController::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

engine::AudioSource& Craft_SoundController::NewSource() {
    engine::AudioSource& source = gameObject().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    return source;
}

void Craft_SoundController::PlaySound(std::shared_ptr<const engine::AudioClip> clip,
                                      float /*volume*/) {
    if (!OnSound || !clip) return;
    for (;;) {
        while (!Pools.empty() && !Pools.front())
            Pools.erase(Pools.begin());
        if (!Pools.empty()) {
            engine::Ref<engine::AudioSource> source = Pools.front();
            Pools.erase(Pools.begin());
            source->clip = std::move(clip);
            source->volume = EffectVolume();
            source->Play();
            Spawns.push_back(source);
            return;
        }
        // Every finished source goes back to the pool; try again if one did.
        bool moved = false;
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
    engine::AudioSource& source = NewSource();
    source.clip = std::move(clip);
    source.volume = EffectVolume();
    source.Play();
    Spawns.emplace_back(source);
}

int Craft_SoundController::PlayLoop(std::shared_ptr<const engine::AudioClip> clip) {
    for (std::size_t i = 0; i < LoopSound.size(); ++i) {
        engine::AudioSource* source = LoopSound[i].Get();
        if (source != nullptr && !source->isPlaying()) {
            source->clip = std::move(clip);
            source->volume = EffectVolume();
            source->Play();
            return static_cast<int>(i);
        }
    }
    engine::AudioSource& source = NewSource();
    source.clip = std::move(clip);
    source.loop = true;
    source.volume = EffectVolume();
    LoopSound.emplace_back(source);
    source.Play();
    return static_cast<int>(LoopSound.size()) - 1;
}

void Craft_SoundController::StopLoop(int id) {
    if (id < 0 || id >= static_cast<int>(LoopSound.size())) return;
    if (engine::AudioSource* source = LoopSound[static_cast<std::size_t>(id)].Get()) source->Stop();
}

void Craft_SoundController::PlayBg(std::shared_ptr<const engine::AudioClip> /*clip*/,
                                   float /*volume*/, bool loop) {
    if (!OnMusic) return;
    engine::AudioSource* music = BackgroundSound.Get();
    if (music == nullptr) return;
    music->Stop();
    music->clip = CurrentBgClip;
    music->volume = MusicVolume();
    music->loop = loop;
    music->Play();
}

void Craft_SoundController::PlaySoundEffect(const SoundInfor& info) {
    if (info.Clip) PlaySoundEffect(info.Clip, info.Volume);
}

void Craft_SoundController::PlaySoundEffect(std::shared_ptr<const engine::AudioClip> clip,
                                            float volume) {
    if (Craft_SoundController* self = Instance.Get()) self->PlaySound(std::move(clip), volume);
}

void Craft_SoundController::StopSoundEffect() {
    Craft_SoundController* self = Instance.Get();
    if (self == nullptr) return;
    for (engine::Ref<engine::AudioSource>& source : self->Spawns) {
        if (!source) continue;
        source->Stop();
        self->Pools.push_back(source);
    }
    self->Spawns.clear();
}

int Craft_SoundController::PlayLoopSound(const SoundInfor& info) {
    Craft_SoundController* self = Instance.Get();
    return self != nullptr && info.Clip ? self->PlayLoop(info.Clip) : -1;
}

void Craft_SoundController::StopLoopSound(int id) {
    if (Craft_SoundController* self = Instance.Get()) self->StopLoop(id);
}

void Craft_SoundController::PlayBackgroundSound(std::shared_ptr<const engine::AudioClip> clip,
                                                float volume, bool loop) {
    CurrentBgClip = clip;
    if (Craft_SoundController* self = Instance.Get()) self->PlayBg(std::move(clip), volume, loop);
}

void Craft_SoundController::StopBackgroundSound() {
    Craft_SoundController* self = Instance.Get();
    if (self == nullptr) return;
    if (engine::AudioSource* music = self->BackgroundSound.Get()) music->volume = 0.0f;
}

void Craft_SoundController::StopAll() {
    StopBackgroundSound();
    StopSoundEffect();
}

void Craft_SoundController::PauseAll(bool pause) {
    Craft_SoundController* self = Instance.Get();
    if (self == nullptr) return;
    auto apply = [pause](engine::AudioSource* source) {
        if (source == nullptr) return;
        if (pause) {
            source->Pause();
        } else {
            source->UnPause();
        }
    };
    apply(self->BackgroundSound.Get());
    for (engine::Ref<engine::AudioSource>& loop : self->LoopSound)
        apply(loop.Get());
}

}  // namespace game
