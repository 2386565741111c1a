#include "minigames/move_stop_move/msm_sound.h"

#include <map>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/core/data_manager.h"

namespace game {
namespace {

using namespace engine::Synth;
using Samples = std::vector<float>;

Samples Click() {
    return RenderTone({.waveform = Waveform::Sine,
                       .frequency = 1800.0f,
                       .endFrequency = 1200.0f,
                       .duration = 0.06f,
                       .amplitude = 0.5f,
                       .envelope = {0.001f, 0.0f, 1.0f, 0.02f},
                       .decayPerSecond = 60.0f});
}

// A blade cutting the air: a rising band of noise with a thin whistle.
Samples Throw() {
    Samples out = RenderNoise({.colour = NoiseColour::Pink,
                               .duration = 0.28f,
                               .amplitude = 0.6f,
                               .envelope = {0.03f, 0.0f, 1.0f, 0.15f},
                               .lowPassHz = 800.0f,
                               .lowPassEndHz = 5000.0f,
                               .seed = 81});
    MixInto(out,
            RenderTone({.frequency = 900.0f,
                        .endFrequency = 1600.0f,
                        .duration = 0.22f,
                        .amplitude = 0.12f,
                        .envelope = {0.02f, 0.0f, 1.0f, 0.1f}}),
            0.0f);
    return out;
}

Samples Slash() {
    Samples out = RenderNoise({.duration = 0.2f,
                               .amplitude = 0.7f,
                               .envelope = {0.005f, 0.0f, 1.0f, 0.1f},
                               .decayPerSecond = 14.0f,
                               .highPassHz = 1500.0f,
                               .seed = 82});
    MixInto(out,
            RenderTone({.waveform = Waveform::Saw,
                        .frequency = 2400.0f,
                        .endFrequency = 700.0f,
                        .duration = 0.15f,
                        .amplitude = 0.1f,
                        .envelope = {0.002f, 0.0f, 1.0f, 0.05f}}),
            0.0f);
    return out;
}

// A thud and a short falling squeak.
Samples EnemyDie() {
    Samples out = RenderNoise({.colour = NoiseColour::Pink,
                               .duration = 0.18f,
                               .amplitude = 0.7f,
                               .envelope = {0.001f, 0.0f, 1.0f, 0.05f},
                               .decayPerSecond = 25.0f,
                               .lowPassHz = 1200.0f,
                               .seed = 83});
    MixInto(out,
            RenderTone({.waveform = Waveform::Square,
                        .frequency = 700.0f,
                        .endFrequency = 220.0f,
                        .duration = 0.25f,
                        .amplitude = 0.15f,
                        .envelope = {0.005f, 0.0f, 1.0f, 0.08f}}),
            0.03f);
    return out;
}

Samples PlayerDie() {
    Samples out = RenderTone({.waveform = Waveform::Saw,
                              .frequency = 440.0f,
                              .endFrequency = 110.0f,
                              .duration = 0.7f,
                              .amplitude = 0.3f,
                              .envelope = {0.01f, 0.1f, 0.8f, 0.2f},
                              .vibratoHz = 9.0f,
                              .vibratoSemitones = 0.5f});
    MixInto(out,
            RenderNoise({.colour = NoiseColour::Pink,
                         .duration = 0.2f,
                         .amplitude = 0.6f,
                         .envelope = {0.001f, 0.0f, 1.0f, 0.05f},
                         .decayPerSecond = 20.0f,
                         .lowPassHz = 1000.0f,
                         .seed = 84}),
            0.0f);
    return out;
}

Samples Lose() {
    return RenderMelody(ParseNotes("E4:1 D#4:1 D4:1 C#4:4", 0.22f),
                        {.waveform = Waveform::Triangle,
                         .amplitude = 0.4f,
                         .envelope = {0.01f, 0.1f, 0.7f, 0.2f},
                         .legato = 0.9f,
                         .vibratoHz = 5.0f,
                         .vibratoSemitones = 0.2f});
}

Samples Victory() {
    const std::vector<Note> notes = ParseNotes("G4:1 C5:1 E5:1 G5:2 E5:1 G5:4", 0.11f);
    Samples out =
        RenderMelody(notes, {.waveform = Waveform::Square, .amplitude = 0.18f, .legato = 0.9f});
    MixInto(out,
            RenderMelody(ParseNotes("C4:4 G3:2 C4:4", 0.11f),
                         {.waveform = Waveform::Triangle, .amplitude = 0.35f, .legato = 0.95f}),
            0.0f);
    return out;
}

Samples Jump() {
    return RenderTone({.waveform = Waveform::Square,
                       .frequency = 300.0f,
                       .endFrequency = 900.0f,
                       .duration = 0.16f,
                       .amplitude = 0.2f,
                       .envelope = {0.002f, 0.0f, 1.0f, 0.05f}});
}

Samples Fall() {
    return RenderTone({.waveform = Waveform::Sine,
                       .frequency = 900.0f,
                       .endFrequency = 120.0f,
                       .duration = 0.6f,
                       .amplitude = 0.4f,
                       .envelope = {0.01f, 0.0f, 1.0f, 0.1f}});
}

// Quick light steps, looped while the player runs.
Samples Run() {
    Samples out(SamplesFor(0.36f), 0.0f);
    for (int step = 0; step < 2; ++step) {
        MixInto(out,
                RenderNoise({.colour = NoiseColour::Pink,
                             .duration = 0.06f,
                             .amplitude = 0.35f,
                             .envelope = {0.001f, 0.0f, 1.0f, 0.03f},
                             .decayPerSecond = 60.0f,
                             .lowPassHz = 900.0f,
                             .seed = 85u + static_cast<std::uint32_t>(step)}),
                0.18f * static_cast<float>(step));
    }
    return out;
}

// A bouncy arena loop: marimba-like triangle lead over a plucked bass, eight bars.
Samples Music() {
    const float beat = 60.0f / 128.0f;
    Samples out =
        RenderMelody(ParseNotes("E5:1 G5:0.5 A5:0.5 G5:1 E5:1 | D5:1 E5:0.5 G5:0.5 E5:2 | "
                                "C5:1 D5:0.5 E5:0.5 G5:1 A5:1 | G5:2 E5:1 R:1 | "
                                "E5:1 G5:0.5 A5:0.5 B5:1 A5:1 | G5:1 E5:1 D5:2 | "
                                "C5:1 E5:1 D5:1 B4:1 | C5:3 R:1",
                                beat),
                     {.waveform = Waveform::Triangle,
                      .amplitude = 0.22f,
                      .envelope = {0.003f, 0.12f, 0.3f, 0.05f},
                      .legato = 0.7f});
    std::string bass;
    for (std::string_view root : {"C3", "G2", "A2", "E2", "F2", "C3", "G2", "C3"}) {
        for (int k = 0; k < 4; ++k)
            bass += std::string(root) + (k % 2 == 0 ? ":0.75 " : ":0.25 ");
    }
    MixInto(out,
            RenderMelody(ParseNotes(bass, beat), {.waveform = Waveform::Square,
                                                  .amplitude = 0.08f,
                                                  .envelope = {0.003f, 0.08f, 0.4f, 0.04f},
                                                  .legato = 0.6f}),
            0.0f);
    return out;
}

struct Entry {
    std::string_view name;
    Samples (*render)();
};
constexpr Entry kClips[] = {
    {"msm_click", Click},     {"msm_lose", Lose},          {"msm_throw", Throw},
    {"msm_slash", Slash},     {"msm_enemy_die", EnemyDie}, {"msm_player_die", PlayerDie},
    {"msm_victory", Victory}, {"msm_jump", Jump},          {"msm_fall", Fall},
    {"msm_run", Run},         {"msm_music", Music},
};

}  // namespace

std::shared_ptr<const engine::AudioClip> MsmClip(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    for (const Entry& e : kClips) {
        if (e.name != name) continue;
        Samples samples = e.render();
        LimitPeak(samples);
        auto clip = engine::AudioClip::Create(std::string(name), std::move(samples));
        made.emplace(std::string(name), clip);
        return clip;
    }
    engine::Log::Error("Move Stop Move has no sound called '{}'", name);
    return nullptr;
}

float Move_SoundController::EffectVolume() {
    return DataManager::ins ? static_cast<float>(DataManager::ins->gameSave.volumeSound) / 100.0f
                            : 1.0f;
}

float Move_SoundController::MusicVolume() {
    return DataManager::ins ? static_cast<float>(DataManager::ins->gameSave.volumeMusic) / 100.0f
                            : 1.0f;
}

void Move_SoundController::Awake() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    Instance = engine::Ref<Move_SoundController>(this);
    engine::AudioSource& music = gameObject().AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.volume = MusicVolume();
    BackgroundSound = engine::Ref<engine::AudioSource>(music);
}

void Move_SoundController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

engine::AudioSource& Move_SoundController::AddSource() {
    engine::AudioSource& s = gameObject().AddComponent<engine::AudioSource>();
    s.playOnAwake = false;
    return s;
}

void Move_SoundController::PlaySound(std::shared_ptr<const engine::AudioClip> clip, float) {
    if (!OnSound || clip == nullptr) return;
    for (;;) {
        while (!Pools.empty() && !Pools.front())
            Pools.erase(Pools.begin());
        if (!Pools.empty()) {
            engine::AudioSource* s = Pools.front().Get();
            s->clip = std::move(clip);
            s->volume = EffectVolume();
            s->loop = false;
            s->Play();
            Spawns.push_back(Pools.front());
            Pools.erase(Pools.begin());
            return;
        }
        bool moved = false;
        for (std::size_t i = 0; i < Spawns.size();) {
            engine::AudioSource* s = Spawns[i].Get();
            if (s != nullptr && !s->isPlaying()) {
                Pools.push_back(Spawns[i]);
                Spawns.erase(Spawns.begin() + static_cast<std::ptrdiff_t>(i));
                moved = true;
            } else {
                ++i;
            }
        }
        if (!moved) break;
    }
    engine::AudioSource& s = AddSource();
    s.clip = std::move(clip);
    s.volume = EffectVolume();
    s.Play();
    Spawns.emplace_back(s);
}

int Move_SoundController::PlayLoop(std::shared_ptr<const engine::AudioClip> clip) {
    for (std::size_t i = 0; i < LoopSound.size(); ++i) {
        engine::AudioSource* s = LoopSound[i].Get();
        if (s != nullptr && !s->isPlaying()) {
            s->clip = std::move(clip);
            s->Play();
            return static_cast<int>(i);
        }
    }
    engine::AudioSource& s = AddSource();
    s.clip = std::move(clip);
    s.loop = true;
    s.volume = EffectVolume();
    LoopSound.emplace_back(s);
    s.Play();
    return static_cast<int>(LoopSound.size()) - 1;
}

void Move_SoundController::StopLoop(int id) {
    if (id < 0 || id >= static_cast<int>(LoopSound.size())) return;
    if (engine::AudioSource* s = LoopSound[static_cast<std::size_t>(id)].Get()) s->Stop();
}

void Move_SoundController::PlayBg(std::shared_ptr<const engine::AudioClip>, float, bool loop) {
    if (!OnMusic) return;
    engine::AudioSource* music = BackgroundSound.Get();
    if (music == nullptr) return;
    music->Stop();
    music->clip = CurrentBgClip;
    music->volume = MusicVolume();
    music->loop = loop;
    music->Play();
}

void Move_SoundController::PlaySoundEffect(const SoundInfor& info) {
    if (info.Clip) PlaySoundEffect(info.Clip, info.Volume);
}

void Move_SoundController::PlaySoundEffect(std::shared_ptr<const engine::AudioClip> clip,
                                           float volume) {
    if (Move_SoundController* self = Instance.Get()) self->PlaySound(std::move(clip), volume);
}

void Move_SoundController::StopSoundEffect(const SoundInfor&) {}

void Move_SoundController::StopSoundEffect() {
    Move_SoundController* self = Instance.Get();
    if (self == nullptr) return;
    const std::size_t n = self->Spawns.size();
    for (std::size_t i = 0; i < n && !self->Spawns.empty(); ++i) {
        if (engine::AudioSource* s = self->Spawns.front().Get()) s->Stop();
        self->Pools.push_back(self->Spawns.front());
        self->Spawns.erase(self->Spawns.begin());
    }
}

int Move_SoundController::PlayLoopSound(const SoundInfor& info) {
    Move_SoundController* self = Instance.Get();
    return self != nullptr && info.Clip ? self->PlayLoop(info.Clip) : -1;
}

void Move_SoundController::StopLoopSound(int id) {
    if (Move_SoundController* self = Instance.Get()) self->StopLoop(id);
}

void Move_SoundController::PlayBackgroundSound(std::shared_ptr<const engine::AudioClip> clip,
                                               float volume, bool loop) {
    CurrentBgClip = clip;
    if (Move_SoundController* self = Instance.Get()) self->PlayBg(std::move(clip), volume, loop);
}

void Move_SoundController::PlayBackgroundSound(const SoundInfor* info, bool loop) {
    Move_SoundController* self = Instance.Get();
    if (info == nullptr) {
        if (self != nullptr && self->BackgroundSound) self->BackgroundSound->volume = 1.0f;
        return;
    }
    PlayBackgroundSound(info->Clip, info->Volume, loop);
}

void Move_SoundController::StopBackgroundSound() {
    Move_SoundController* self = Instance.Get();
    if (self != nullptr && self->BackgroundSound) self->BackgroundSound->volume = 0.0f;
}

void Move_SoundController::StopAll() {
    StopBackgroundSound();
    StopSoundEffect();
}

}  // namespace game
