/*
 * Synthesises the race's clips from notes, tones and filtered noise held as plain float samples.
 * Each builder renders a main layer, and all but the chime mix a second one into it. A table pairs
 * clip names with builders; CraftClip searches it, runs the builder on the first request, limits
 * the peak of the finished mix and keeps the clip for later requests.
 */
#include "minigames/craft_runner/craft_sound.h"

#include <array>

#include "platform/audio/synth.h"

namespace game {
namespace {

using namespace engine::Synth;
using Samples = std::vector<float>;

// A name that does not parse becomes 0 Hz instead of an error.
float Hz(std::string_view note) {
    return NoteFrequency(note).value_or(0.0f);
}

// A bouncy two-bar loop: bass on the beat, a square-wave hook and a hi-hat tick.
Samples RaceMusic() {
    constexpr float kBeat = 0.2f;
    Samples out =
        RenderMelody(ParseNotes("C3:2 C3:2 G2:2 G2:2 A2:2 A2:2 F2:2 G2:2", kBeat),
                     {.waveform = Waveform::Triangle, .amplitude = 0.45f, .legato = 0.7f});
    // The hook starts at 0 s, together with the bass, whose eight notes of two beats last 16 x 0.2
    // = 3.2 s.
    MixInto(out,
            RenderMelody(ParseNotes("E5:1 G5:1 C6:2 G5:1 E5:1 D5:2 C5:1 E5:1 A5:2 G5:2 F5:1 "
                                    "E5:1 D5:2",
                                    kBeat),
                         {.waveform = Waveform::Square, .amplitude = 0.12f, .legato = 0.6f}),
            0.0f);
    // One tick in the middle of each beat, at 0.1 s, 0.3 s and so on up to 3.1 s. The seed is
    // fixed, so the ticks are identical.
    for (int i = 0; i < 16; ++i) {
        MixInto(out,
                RenderNoise({.duration = 0.03f,
                             .amplitude = 0.12f,
                             .envelope = {0.001f, 0.0f, 1.0f, 0.02f},
                             .highPassHz = 6000.0f,
                             .seed = 7}),
                static_cast<float>(i) * kBeat + kBeat * 0.5f);
    }
    // Sets the length to exactly 16 beats, 3.2 s, whatever the mixed parts came to, so that a
    // repeat starts on the beat.
    out.resize(SamplesFor(16.0f * kBeat), 0.0f);
    return out;
}

// Three rising notes of 1, 1 and 3 beats at 0.07 s, 0.35 s in all.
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
    // The rising chirp runs from 0.03 s to 0.21 s, inside the 0.25 s of the falling thud.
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
    // The level has no ramp at either end, and one second holds eight whole cycles of the 8 Hz
    // vibrato.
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
// A new clip needs only a builder and a row here; the cache in CraftClip takes its size from this
// table.
constexpr std::array<Entry, 4> kClips{{{"craft_music", RaceMusic},
                                       {"craft_checkpoint", Chime},
                                       {"craft_push", Thump},
                                       {"craft_saw", Whirr}}};

}  // namespace

std::shared_ptr<const engine::AudioClip> CraftClip(std::string_view name) {
    // Slots fill without a lock, so calls belong on one thread. The cache holds a reference
    // itself, so a clip outlives its last player.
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

}  // namespace game
