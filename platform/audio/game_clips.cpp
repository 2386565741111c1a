// The game's catalogue of synthesised sounds (see MakeGameClip in synth.h).

#include <array>
#include <functional>
#include <string>

#include "platform/audio/synth.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace engine {
namespace {

using namespace Synth;
using Samples = std::vector<float>;

// A name NoteFrequency can't read becomes 0, the value it also gives for a rest. "B5" is 14
// semitones above A4, so 440 * 2^(14/12) gives about 988 Hz; "E6" is 19 above, about 1319 Hz.
float Hz(std::string_view note) {
    return NoteFrequency(note).value_or(0.0f);
}

// A tone with a shorter noise burst on its front. The decay of 90 per second over 0.04 s leaves
// e^-3.6, about 3% of the level, so the sound has nearly died before the buffer ends.
Samples Click() {
    Samples out = RenderTone({.waveform = Waveform::Sine,
                              .frequency = 2200.0f,
                              .duration = 0.04f,
                              .amplitude = 0.5f,
                              .envelope = {0.001f, 0.0f, 1.0f, 0.01f},
                              .decayPerSecond = 90.0f});
    // The burst is 0.02 s long and starts at 0, so it fits inside the tone and the clip keeps its
    // 0.04 s.
    MixInto(out,
            RenderNoise({.duration = 0.02f,
                         .amplitude = 0.3f,
                         .envelope = {0.0005f, 0.0f, 1.0f, 0.005f},
                         .decayPerSecond = 150.0f,
                         .highPassHz = 2000.0f,
                         .seed = 11}),
            0.0f);
    return out;
}

// The pitch falls by equal ratios in equal times, so halfway through it is at sqrt(900 * 250),
// about 474 Hz, and not at the average of 575 Hz.
Samples Pop() {
    return RenderTone({.waveform = Waveform::Sine,
                       .frequency = 900.0f,
                       .endFrequency = 250.0f,
                       .duration = 0.12f,
                       .amplitude = 0.7f,
                       .envelope = {0.002f, 0.0f, 1.0f, 0.03f},
                       .decayPerSecond = 25.0f});
}

// Two notes back to back. The second starts at 0.08 s, just where the first ends, so the first
// note's duration and the last argument of MixInto must change together.
Samples Coin() {
    const Envelope bright{0.002f, 0.0f, 1.0f, 0.01f};
    Samples out = RenderTone({.waveform = Waveform::Square,
                              .frequency = Hz("B5"),
                              .duration = 0.08f,
                              .amplitude = 0.25f,
                              .envelope = bright});
    // MixInto lengthens `out` to hold this note: 0.08 s + 0.4 s makes a clip of 0.48 s.
    MixInto(out,
            RenderTone({.waveform = Waveform::Square,
                        .frequency = Hz("E6"),
                        .duration = 0.4f,
                        .amplitude = 0.25f,
                        .envelope = {0.002f, 0.0f, 1.0f, 0.08f},
                        .decayPerSecond = 6.0f}),
            0.08f);
    return out;
}

Samples Win() {
    // 1 + 1 + 1 + 5 beats of 0.12 s make 0.96 s. Both voices are rendered from this one list, so
    // they have the same length and their notes start together.
    const std::vector<Note> notes = ParseNotes("C5:1 E5:1 G5:1 C6:5", 0.12f);
    Samples out =
        RenderMelody(notes, {.waveform = Waveform::Square, .amplitude = 0.2f, .legato = 0.95f});
    // The legato matches the square voice, so the two also end each note together; a different
    // value would leave one sounding alone at the end of each note.
    MixInto(out,
            RenderMelody(notes, {.waveform = Waveform::Triangle,
                                 .amplitude = 0.35f,
                                 .envelope = {0.005f, 0.1f, 0.6f, 0.15f},
                                 .legato = 0.95f,
                                 .vibratoHz = 6.0f,
                                 .vibratoSemitones = 0.15f}),
            0.0f);
    return out;
}

// Four notes, each a semitone below the last. Six beats of 0.3 s make 1.8 s, of which the final
// note takes three beats and sounds for 0.92 * 0.9 s, about 0.83 s.
Samples Lose() {
    return RenderMelody(ParseNotes("G4:1 F#4:1 F4:1 E4:3", 0.3f),
                        {.waveform = Waveform::Saw,
                         .amplitude = 0.3f,
                         .envelope = {0.02f, 0.1f, 0.8f, 0.2f},
                         .legato = 0.92f,
                         .vibratoHz = 5.0f,
                         .vibratoSemitones = 0.25f});
}

// Noise carries the crack and a falling low tone adds weight to its first 0.2 s. Their amplitudes
// sum to 1.5 and mixing doesn't clamp, so the mix relies on MakeGameClip to bring its peak down.
Samples Shot() {
    Samples out = RenderNoise({.duration = 0.35f,
                               .amplitude = 0.9f,
                               .envelope = {0.001f, 0.0f, 1.0f, 0.05f},
                               .decayPerSecond = 22.0f,
                               .lowPassHz = 6000.0f,
                               .seed = 21});
    MixInto(out,
            RenderTone({.waveform = Waveform::Sine,
                        .frequency = 120.0f,
                        .endFrequency = 45.0f,
                        .duration = 0.2f,
                        .amplitude = 0.6f,
                        .envelope = {0.001f, 0.0f, 1.0f, 0.05f},
                        .decayPerSecond = 20.0f}),
            0.0f);
    return out;
}

// Built like Shot but duller: pink noise and a low-pass at 1500 Hz take away the highs, and the
// tone ends 0.03 s before the noise, so the noise sets the length.
Samples Hit() {
    Samples out = RenderNoise({.colour = NoiseColour::Pink,
                               .duration = 0.18f,
                               .amplitude = 0.6f,
                               .envelope = {0.001f, 0.0f, 1.0f, 0.04f},
                               .decayPerSecond = 25.0f,
                               .lowPassHz = 1500.0f,
                               .seed = 31});
    MixInto(out,
            RenderTone({.frequency = 160.0f,
                        .endFrequency = 60.0f,
                        .duration = 0.15f,
                        .amplitude = 0.7f,
                        .envelope = {0.001f, 0.0f, 1.0f, 0.04f},
                        .decayPerSecond = 18.0f}),
            0.0f);
    return out;
}

// The movement comes from the filter: its cutoff glides from 400 to 3000 Hz, passing about 1095 Hz
// halfway. The rise of 0.22 s and the fall of 0.25 s fit in the 0.5 s duration, so EnvelopeAt
// doesn't have to shorten them.
Samples Whoosh() {
    return RenderNoise({.colour = NoiseColour::Pink,
                        .duration = 0.5f,
                        .amplitude = 0.7f,
                        .envelope = {0.22f, 0.0f, 1.0f, 0.25f},
                        .lowPassHz = 400.0f,
                        .lowPassEndHz = 3000.0f,
                        .seed = 41});
}

Samples GlassBreak() {
    Samples out = RenderNoise({.duration = 0.6f,
                               .amplitude = 0.55f,
                               .envelope = {0.001f, 0.0f, 1.0f, 0.1f},
                               .decayPerSecond = 9.0f,
                               .highPassHz = 3000.0f,
                               .seed = 51});
    // Shards: short bright pings scattered over the first third of a second.
    Rng rng(52);
    // The fixed seed gives the same nine pings on every render. Each pass draws start, frequency
    // and duration in that order, so reordering the draws or adding one changes every later ping.
    for (int i = 0; i < 9; ++i) {
        // The latest start and the longest ping add up to about 0.6 s, the length of the noise, so
        // the pings don't lengthen the clip. Widening either range would.
        const float at = rng.Range(0.0f, 0.3f);
        MixInto(out,
                RenderTone({.frequency = rng.Range(2500.0f, 6000.0f),
                            .duration = rng.Range(0.15f, 0.3f),
                            .amplitude = 0.22f,
                            .envelope = {0.001f, 0.0f, 1.0f, 0.05f},
                            .decayPerSecond = 18.0f}),
                at);
    }
    return out;
}

// The only effect here whose pitch glides upward: 250 to 700 Hz, through about 418 Hz at the
// midpoint.
Samples Jump() {
    return RenderTone({.waveform = Waveform::Square,
                       .frequency = 250.0f,
                       .endFrequency = 700.0f,
                       .duration = 0.18f,
                       .amplitude = 0.3f,
                       .envelope = {0.003f, 0.0f, 1.0f, 0.05f}});
}

Samples CountdownBeep() {
    return RenderTone({.frequency = 880.0f,
                       .duration = 0.15f,
                       .amplitude = 0.6f,
                       .envelope = {0.005f, 0.0f, 1.0f, 0.03f}});
}

// A sing-song playground chant, sung by the doll while the players may move.
Samples DollSong() {
    // 17 beats of 0.27 s, about 4.6 s. The bar line is for the reader only: ParseNotes treats it
    // as a space, so the uneven 8 and 9 beats on its two sides are accepted.
    const std::vector<Note> notes =
        ParseNotes("G4:1 E4:1 G4:1 G4:1 E4:1 A4:1 G4:2 | E4:2 G4:1 E4:1 A4:1 G4:1 E4:3", 0.27f);
    Samples out = RenderMelody(notes, {.waveform = Waveform::Triangle,
                                       .amplitude = 0.45f,
                                       .envelope = {0.02f, 0.08f, 0.75f, 0.08f},
                                       .legato = 0.88f,
                                       .vibratoHz = 5.0f,
                                       .vibratoSemitones = 0.3f});
    // A quiet music-box voice an octave up.
    std::vector<Note> high = notes;
    // Doubling a frequency raises it by twelve semitones. A rest has frequency 0 and stays a rest.
    for (Note& note : high)
        note.frequency *= 2.0f;
    // The durations are unchanged, so this voice is as long as the first and lines up with it note
    // for note; its lower legato only makes each note shorter.
    MixInto(out,
            RenderMelody(high, {.waveform = Waveform::Sine,
                                .amplitude = 0.15f,
                                .envelope = {0.002f, 0.05f, 0.4f, 0.1f},
                                .legato = 0.8f}),
            0.0f);
    return out;
}

// Layers of a looping tune; every layer lasts exactly `bars` bars so the loop is seamless.
struct Tune {
    // At 96 beats a minute this is 60 / 96 = 0.625 s.
    float secondsPerBeat;
    int beats;
    // The mix so far, which the methods add to in place. Finish moves it out, so a Tune serves for
    // one render.
    Samples out;

    // A bar is taken as four beats. The buffer starts at its full length in silence: 4 bars at 96
    // beats a minute are 16 * 0.625 = 10 s.
    Tune(float bpm, int bars) : secondsPerBeat(60.0f / bpm), beats(bars * 4) {
        out.assign(SamplesFor(secondsPerBeat * static_cast<float>(beats)), 0.0f);
    }
    // The beats in `text` should add up to `beats`. Nothing checks this: a shorter text leaves
    // silence at the end, and a longer one grows the buffer until Finish cuts it.
    void Melody(std::string_view text, const MelodyStyle& style) {
        MixInto(out, RenderMelody(ParseNotes(text, secondsPerBeat), style), 0.0f);
    }
    // One hit is rendered and then mixed in once per beat. An offset of 0.5 puts the hits halfway
    // between the kicks, which fall on the beat.
    void Hats(float amplitude, float offsetBeats) {
        const Samples hat = RenderNoise({.duration = 0.05f,
                                         .amplitude = amplitude,
                                         .envelope = {0.001f, 0.0f, 1.0f, 0.02f},
                                         .decayPerSecond = 60.0f,
                                         .highPassHz = 6000.0f,
                                         .seed = 61});
        for (int beat = 0; beat < beats; ++beat) {
            MixInto(out, hat, (static_cast<float>(beat) + offsetBeats) * secondsPerBeat);
        }
    }
    // The duration is held to 90% of a beat so that one kick ends before the next begins. At 132
    // beats a minute that limit is 0.41 s and 0.18 s applies; the limit takes over above 300 beats
    // a minute.
    void Kicks(float amplitude) {
        const Samples kick = RenderTone({.frequency = 150.0f,
                                         .endFrequency = 45.0f,
                                         .duration = std::min(0.18f, secondsPerBeat * 0.9f),
                                         .amplitude = amplitude,
                                         .envelope = {0.001f, 0.0f, 1.0f, 0.04f},
                                         .decayPerSecond = 18.0f});
        for (int beat = 0; beat < beats; ++beat) {
            MixInto(out, kick, static_cast<float>(beat) * secondsPerBeat);
        }
    }
    // Cuts whatever a layer left past the last beat, using the same length formula as the
    // constructor. The cut comes before LimitPeak so that a peak in the discarded tail can't lower
    // the level of the part that is kept.
    Samples Finish() {
        out.resize(SamplesFor(secondsPerBeat * static_cast<float>(beats)));
        LimitPeak(out, 0.9f);
        // `out` is a member, so a plain return would copy the whole buffer.
        return std::move(out);
    }
};

// Calm home-screen loop: C, Am, F, G at 96 beats a minute, 10 s.
Samples MusicHome() {
    // Four bars are 16 beats, and each bar in the two texts below has to add up to four.
    Tune tune(96.0f, 4);
    tune.Melody("E5:1 G5:1 C5:1 E5:1 | E5:1 C5:1 A4:2 | F4:1 A4:1 C5:1 A4:1 | G4:1 B4:1 D5:2",
                {.waveform = Waveform::Triangle,
                 .amplitude = 0.28f,
                 .envelope = {0.01f, 0.15f, 0.5f, 0.1f},
                 .legato = 0.85f});
    // The bass takes two notes a bar, the root of the chord and then its fifth, for example C3
    // then G2.
    tune.Melody("C3:2 G2:2 | A2:2 E2:2 | F2:2 C3:2 | G2:2 D3:2",
                {.waveform = Waveform::Sine,
                 .amplitude = 0.35f,
                 .envelope = {0.02f, 0.2f, 0.6f, 0.15f},
                 .legato = 0.9f});
    tune.Hats(0.07f, 0.5f);
    return tune.Finish();
}

// Tense game loop: Am, F, C, G twice at 132 beats a minute, about 14.5 s.
Samples MusicGame() {
    // 32 beats of 60 / 132 s, about 14.55 s.
    Tune tune(132.0f, 8);
    // The compiler joins these literals into one text, so each must end in a space or a bar line;
    // otherwise its last note would fuse with the first of the next and ParseNotes would drop
    // both. The closing rest fills the eighth bar up to four beats.
    tune.Melody(
        "A4:1 C5:1 E5:1 C5:1 | F4:1 A4:1 C5:1 A4:1 | C5:1 E5:1 G5:1 E5:1 | B4:1 D5:1 G4:2 |"
        "A4:0.5 A4:0.5 C5:1 E5:1 A5:1 | F5:1 E5:1 C5:1 A4:1 | G4:1 C5:1 E5:1 G5:1 | "
        "D5:1 B4:1 G4:1 R:1",
        {.waveform = Waveform::Square,
         .amplitude = 0.12f,
         .envelope = {0.005f, 0.1f, 0.5f, 0.05f},
         .legato = 0.8f});
    std::string bass;
    // 2 passes * 4 roots * 8 notes * 0.5 beat make the 32 beats of the tune. Changing the number
    // of bars means changing this loop as well.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::string_view root : {"A2", "F2", "C3", "G2"}) {
            for (int eighth = 0; eighth < 8; ++eighth) {
                // The trailing space separates this note from the next one added.
                bass += std::string(root) + ":0.5 ";
            }
        }
    }
    tune.Melody(bass, {.waveform = Waveform::Triangle,
                       .amplitude = 0.3f,
                       .envelope = {0.005f, 0.05f, 0.7f, 0.03f},
                       .legato = 0.8f});
    tune.Kicks(0.45f);
    tune.Hats(0.08f, 0.5f);
    return tune.Finish();
}

// The decay of 35 per second leaves about 1.5% of the level after 0.12 s. The low thump ends at
// 0.08 s, so the noise sets the length.
Samples Footstep() {
    Samples out = RenderNoise({.colour = NoiseColour::Pink,
                               .duration = 0.12f,
                               .amplitude = 0.55f,
                               .envelope = {0.002f, 0.0f, 1.0f, 0.03f},
                               .decayPerSecond = 35.0f,
                               .lowPassHz = 900.0f,
                               .seed = 71});
    MixInto(out,
            RenderTone({.frequency = 90.0f,
                        .endFrequency = 60.0f,
                        .duration = 0.08f,
                        .amplitude = 0.3f,
                        .envelope = {0.002f, 0.0f, 1.0f, 0.03f}}),
            0.0f);
    return out;
}

// Halfway down the pitch is about 329 Hz. The vibrato multiplies the gliding pitch by at most
// 2^(0.2/12), about 1.2% either way, so it wavers without hiding the fall.
Samples Fall() {
    return RenderTone({.frequency = 900.0f,
                       .endFrequency = 120.0f,
                       .duration = 1.0f,
                       .amplitude = 0.45f,
                       .envelope = {0.01f, 0.0f, 1.0f, 0.15f},
                       .vibratoHz = 7.0f,
                       .vibratoSemitones = 0.2f});
}

// Noise alone, with no tone under it, which leaves the hit without a pitch. The level is down to
// about 3% when the 0.25 s are over.
Samples SnowHit() {
    return RenderNoise({.colour = NoiseColour::Pink,
                        .duration = 0.25f,
                        .amplitude = 0.6f,
                        .envelope = {0.003f, 0.0f, 1.0f, 0.06f},
                        .decayPerSecond = 14.0f,
                        .lowPassHz = 2500.0f,
                        .seed = 81});
}

// Two-tone siren, four cycles; loops cleanly because every tone fades out in its slot.
Samples Alarm() {
    // Eight beats of 0.25 s make 2 s. With legato 0.96 each tone sounds for 0.24 s and leaves 0.01
    // s of silence.
    return RenderMelody(ParseNotes("A5:1 E5:1 A5:1 E5:1 A5:1 E5:1 A5:1 E5:1", 0.25f),
                        {.waveform = Waveform::Square,
                         .amplitude = 0.3f,
                         .envelope = {0.005f, 0.0f, 1.0f, 0.01f},
                         .legato = 0.96f});
}

// The name views a string literal, which lives as long as the program. `render` computes the
// samples anew on every call.
struct CatalogueEntry {
    std::string_view name;
    Samples (*render)();
};

// The size must equal the number of rows: an extra row doesn't compile, while a missing one would
// leave an entry whose `render` is null. Names must be unique because the lookup stops at the
// first match.
constexpr std::array<CatalogueEntry, 18> kCatalogue{{
    {"click", Click},
    {"pop", Pop},
    {"coin", Coin},
    {"win", Win},
    {"lose", Lose},
    {"shot", Shot},
    {"hit", Hit},
    {"whoosh", Whoosh},
    {"glass_break", GlassBreak},
    {"jump", Jump},
    {"countdown_beep", CountdownBeep},
    {"doll_song", DollSong},
    {"music_home", MusicHome},
    {"music_game", MusicGame},
    {"footstep", Footstep},
    {"fall", Fall},
    {"snow_hit", SnowHit},
    {"alarm", Alarm},
}};

// Derived from kCatalogue at compile time, so a new row there appears here by itself and in the
// same order.
constexpr std::array<std::string_view, kCatalogue.size()> kNames = [] {
    std::array<std::string_view, kCatalogue.size()> names{};
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        names[i] = kCatalogue[i].name;
    return names;
}();

}  // namespace

// Nothing is cached: each call renders again and gives a separate clip. The OpenAL output tells
// clips apart by ownership, so two calls for "coin" also cost two uploads; callers should keep the
// clip they get.
std::shared_ptr<const AudioClip> MakeGameClip(std::string_view name) {
    for (const CatalogueEntry& entry : kCatalogue) {
        if (entry.name != name) continue;
        Samples samples = entry.render();
        // Layers were summed without a limit, and the OpenAL output clamps samples beyond -1..1,
        // which would distort them. Scaling the whole clip keeps its shape.
        LimitPeak(samples);
        return AudioClip::Create(std::string(name), std::move(samples));
    }
    // Reached only when no entry matched; the caller has to expect the null result.
    Log::Error("There is no game sound called '{}'", name);
    return nullptr;
}

// The span refers to a constant with static storage, so it stays valid after the call.
std::span<const std::string_view> GameClipNames() {
    return kNames;
}

}  // namespace engine
