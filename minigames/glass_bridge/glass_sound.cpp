/*
 * Synthesises the glass game's own clips from noise and tones, and plays them through sound
 * objects whose entries are picked by index. A clip name goes first to the locally rendered set,
 * which is made on first request and kept in a static map, and then to the catalogue. The sound
 * player listens for a broken pane and for the goal, while its start, pause and stop calls come
 * from outside. The order of clips handed to a sound object must match the Clip enum, since the
 * enum value is used directly as the entry index.
 */
#include "minigames/glass_bridge/glass_sound.h"

#include <map>
#include <string>
#include <vector>

#include "minigames/glass_bridge/glass_events.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "shell/core/sound.h"
#include "shell/kit/scene_sounds.h"

namespace GlassGame3 {
namespace {

using namespace engine::Synth;
using Samples = std::vector<float>;

// Water closing over a body: a low thump under a hiss that opens and closes.
Samples Splash() {
    Samples out = RenderNoise({.colour = NoiseColour::Pink,
                               .duration = 0.9f,
                               .amplitude = 0.7f,
                               .envelope = {0.01f, 0.2f, 0.5f, 0.4f},
                               .decayPerSecond = 3.0f,
                               .lowPassHz = 3500.0f,
                               .lowPassEndHz = 600.0f,
                               .seed = 71});
    // Mixed in at offset 0, so the thump starts together with the hiss, and it is over after 0.3
    // of the 0.9 seconds.
    MixInto(out,
            RenderTone({.waveform = Waveform::Sine,
                        .frequency = 140.0f,
                        .endFrequency = 60.0f,
                        .duration = 0.3f,
                        .amplitude = 0.6f,
                        .envelope = {0.002f, 0.05f, 0.5f, 0.15f},
                        .decayPerSecond = 10.0f}),
            0.0f);
    return out;
}

// A shoe on toughened glass: a short bright tick with a ring.
Samples GlassLand() {
    Samples out = RenderTone({.waveform = Waveform::Sine,
                              .frequency = 3100.0f,
                              .duration = 0.25f,
                              .amplitude = 0.35f,
                              .envelope = {0.001f, 0.02f, 0.4f, 0.15f},
                              .decayPerSecond = 18.0f});
    // The 0.05 second noise burst is the contact itself; the 3100 Hz tone under it lasts five
    // times as long and is what is left ringing.
    MixInto(out,
            RenderNoise({.duration = 0.05f,
                         .amplitude = 0.4f,
                         .envelope = {0.0005f, 0.0f, 1.0f, 0.02f},
                         .decayPerSecond = 60.0f,
                         .highPassHz = 1500.0f,
                         .seed = 72}),
            0.0f);
    return out;
}

// The whole bridge going: many breaks spread over a second and a half.
Samples ShatterAll() {
    Samples out;
    // Breaks start 0.16 s apart, so k = 0 begins at 0 and k = 8 at 1.28 s, its noise ending at
    // 1.63 s. The high-pass cycles through 2500, 2800 and 3100 Hz while the ring falls from 4200
    // to 2200 Hz, and each noise gets its own seed (80 to 88), so the breaks don't sound like one
    // sample repeated.
    for (int k = 0; k < 9; ++k) {
        MixInto(out,
                RenderNoise({.duration = 0.35f,
                             .amplitude = 0.5f,
                             .envelope = {0.001f, 0.05f, 0.4f, 0.2f},
                             .decayPerSecond = 12.0f,
                             .highPassHz = 2500.0f + 300.0f * static_cast<float>(k % 3),
                             .seed = 80u + static_cast<std::uint32_t>(k)}),
                0.16f * static_cast<float>(k));
        MixInto(out,
                RenderTone({.waveform = Waveform::Sine,
                            .frequency = 4200.0f - 250.0f * static_cast<float>(k),
                            .duration = 0.3f,
                            .amplitude = 0.15f,
                            .envelope = {0.001f, 0.02f, 0.5f, 0.2f},
                            .decayPerSecond = 14.0f}),
                0.16f * static_cast<float>(k));
    }
    return out;
}

// A two-note bell as the play starts.
Samples StartBell() {
    return RenderMelody(ParseNotes("E5:1 A5:3", 0.12f), {.waveform = Waveform::Sine,
                                                         .amplitude = 0.5f,
                                                         .envelope = {0.002f, 0.1f, 0.5f, 0.2f},
                                                         .legato = 1.0f});
}

// A tense loop for the crossing: a low pulse under a slow minor line.
Samples Music() {
    Samples out = RenderMelody(ParseNotes("A2:1 A2:1 A2:1 A2:1 F2:1 F2:1 E2:1 E2:1", 0.5f),
                               {.waveform = Waveform::Triangle,
                                .amplitude = 0.35f,
                                .envelope = {0.005f, 0.1f, 0.4f, 0.1f},
                                .legato = 0.6f});
    // Both lines add up to eight units at the same 0.5 step, so they end together. Keep the sums
    // equal when changing notes, or one line will run on alone before the loop comes round.
    MixInto(
        out,
        RenderMelody(ParseNotes("E4:2 C4:2 D4:2 B3:2", 0.5f), {.waveform = Waveform::Sine,
                                                               .amplitude = 0.18f,
                                                               .envelope = {0.1f, 0.2f, 0.7f, 0.3f},
                                                               .legato = 0.95f,
                                                               .vibratoHz = 5.0f,
                                                               .vibratoSemitones = 0.1f}),
        0.0f);
    return out;
}

// Returns the locally made clip of that name, or null for a name it does not know, which tells
// GlassClip to look elsewhere. Rendering happens on the first request; later ones share the stored
// pointer, and the map keeps the clips alive until the program ends. The std::less<> comparator
// lets find take the string_view without building a string.
std::shared_ptr<const engine::AudioClip> Own(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    Samples (*render)() = nullptr;
    if (name == "glass_splash") render = Splash;
    if (name == "glass_land") render = GlassLand;
    if (name == "glass_shatter_all") render = ShatterAll;
    if (name == "glass_start") render = StartBell;
    if (name == "glass_music") render = Music;
    if (render == nullptr) return nullptr;
    Samples samples = render();
    // Layers add up: the splash mixes amplitudes of 0.7 and 0.6, which could reach 1.3. The limit
    // has to come before Create, because the samples are moved away there.
    LimitPeak(samples);
    auto clip = engine::AudioClip::Create(std::string(name), std::move(samples));
    made.emplace(std::string(name), clip);
    return clip;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> GlassClip(engine::World& world, std::string_view name) {
    // Own names win, so a catalogue clip with one of these five names is not reached through here.
    if (auto own = Own(name)) return own;
    return game::CatalogueClip(world, name);
}

// Builds a sound object whose entry i is the i-th name in `clips`; loop and volume apply to the
// whole list. An entry is added even when its clip comes back null, so a missing clip never shifts
// the indices of those after it.
game::SoundObject& MakeSound(engine::World& world, const char* name, engine::Transform* parent,
                             std::initializer_list<std::string_view> clips, bool loop,
                             float volume) {
    engine::GameObject& o = world.CreateObject(name, parent);
    game::SoundObject& sound = o.AddComponent<game::SoundObject>();
    for (std::string_view clip : clips) {
        game::Data_Sound data;
        data.clip = GlassClip(world, clip);
        data.isLoop = loop;
        data.volume = volume;
        sound.listDataSound.push_back(data);
    }
    return sound;
}

void ManageSoundGlassGame::Start() {
    // The handlers hold a Ref rather than a bare pointer, so an event raised after this object is
    // gone does nothing.
    const engine::Ref<ManageSoundGlassGame> self(this);
    Events().OnGlassBroke.Add(this, [self](engine::Transform* pane) {
        if (self) self->PlaySoundOnGlassBroke(pane);
    });
    Events().OnGoal.Add(this, [self] {
        if (self) self->PlaySoundOnAllGlassBroke();
    });
}

void ManageSoundGlassGame::Play(Clip clip) {
    // The counter moves only when there is an effects object to ask, so without one the call
    // leaves no trace.
    if (game::SoundObject* sound = effects.Get()) {
        sound->PlaySound(static_cast<int>(clip));
        ++played;
    }
}

void ManageSoundGlassGame::PlaySoundOnGlassBroke(engine::Transform*) {
    Play(BrokeGlass);
}
void ManageSoundGlassGame::PlaySoundOnFloor() {
    Play(CollisionToFloor);
}
void ManageSoundGlassGame::PlaySoundOnGlass() {
    Play(CollisionToGlass);
}
void ManageSoundGlassGame::PlaySoundStart() {
    Play(StartGame);
    // Entry 0 is the music's place in its own sound object; it has nothing to do with the Clip
    // values, which index `effects`.
    if (game::SoundObject* m = music.Get()) m->PlaySound(0);
}
void ManageSoundGlassGame::PlaySoundOnAllGlassBroke() {
    Play(BrokeAllGlass);
    // The shatter comes from `effects` and the music from a separate object, so ending the music
    // does not cut the shatter short.
    StopMusic();
}
void ManageSoundGlassGame::PlaySoundOnPlayerGotShot() {
    Play(PlayerGotShoot);
}
void ManageSoundGlassGame::PauseMusic(bool paused) {
    if (game::SoundObject* m = music.Get()) {
        if (paused) {
            m->Pause();
        } else {
            m->UnPause();
        }
    }
}

void ManageSoundGlassGame::StopMusic() {
    // Disables the whole sound object, unlike PauseMusic, which leaves it ready for UnPause.
    if (game::SoundObject* m = music.Get()) m->Disable();
}

}  // namespace GlassGame3
