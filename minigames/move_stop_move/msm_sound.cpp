/*
 * Synthesises the arena's effects and its music loop in code and hands them out by name as shared
 * audio clips. A request goes to MsmClip, which looks in its cache first, then scans the name
 * table, runs the matching render function, limits the peak and stores the finished clip. The
 * render functions take no input and keep no state, so a sound follows from the numbers written in
 * it. The cache is the one piece of shared state and lasts until the program ends.
 */
#include "minigames/move_stop_move/msm_sound.h"

#include <map>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace game {
namespace {

using namespace engine::Synth;
using Samples = std::vector<float>;

// The pitch drops by a third within 0.06 s, too fast to hear as a slide, so it reads as a tap.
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
    // The whistle sits at a fifth of the noise's amplitude (0.12 against 0.6) and starts with it,
    // so it colours the swish without standing out as a note.
    MixInto(out,
            RenderTone({.frequency = 900.0f,
                        .endFrequency = 1600.0f,
                        .duration = 0.22f,
                        .amplitude = 0.12f,
                        .envelope = {0.02f, 0.0f, 1.0f, 0.1f}}),
            0.0f);
    return out;
}

// Brighter and sharper than Throw: the noise is high-passed at 1500 Hz and starts in 5 ms instead
// of 30 ms, while the saw tone falls where Throw's tone rises.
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
    // The squeak enters 0.03 s after the thud so that the hit is heard first. It ends at 0.28 s,
    // after the 0.18 s of noise.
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

// The tone falls two octaves, from 440 Hz to 110 Hz, in 0.7 s. The wobble of half a semitone, nine
// times a second, keeps the long slide from sounding flat.
Samples PlayerDie() {
    Samples out = RenderTone({.waveform = Waveform::Saw,
                              .frequency = 440.0f,
                              .endFrequency = 110.0f,
                              .duration = 0.7f,
                              .amplitude = 0.3f,
                              .envelope = {0.01f, 0.1f, 0.8f, 0.2f},
                              .vibratoHz = 9.0f,
                              .vibratoSemitones = 0.5f});
    // The noise burst starts together with the slide and is over after 0.2 s, so it marks the hit
    // and leaves the rest to the tone.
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

// Four notes step down by semitones and the last is held. Lengths are in beats and the second
// argument is the seconds per beat, so 1 + 1 + 1 + 4 beats at 0.22 s come to 1.54 s.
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
    // Lead and bass must add up to the same number of beats to end together: 1 + 1 + 1 + 2 + 1 + 4
    // here and 4 + 2 + 4 below are both 10, or 1.1 s at 0.11 s a beat.
    const std::vector<Note> notes = ParseNotes("G4:1 C5:1 E5:1 G5:2 E5:1 G5:4", 0.11f);
    Samples out =
        RenderMelody(notes, {.waveform = Waveform::Square, .amplitude = 0.18f, .legato = 0.9f});
    MixInto(out,
            RenderMelody(ParseNotes("C4:4 G3:2 C4:4", 0.11f),
                         {.waveform = Waveform::Triangle, .amplitude = 0.35f, .legato = 0.95f}),
            0.0f);
    return out;
}

// Rises to three times its starting pitch; Fall slides the other way and takes longer.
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
    // The buffer is longer than its sounds on purpose. The steps start at 0 s and 0.18 s and the
    // second ends at 0.24 s, so the 0.12 s of silence left over equals the gap between the steps
    // and the loop repeats evenly.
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
    // Seconds per beat at 128 beats a minute, 0.46875 s. The lead's eight bars hold four beats
    // each, rests (R) included, so they last 32 beats or 15 s. An edited bar must still add up to
    // four.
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

// Ties a public name to the function that renders it. The names are string literals, so the views
// stay valid for the whole run.
struct Entry {
    std::string_view name;
    Samples (*render)();
};
// A new sound needs a render function above and a row here, and the names must match what callers
// ask for letter by letter. Rows are searched from the top and the first match wins, so names must
// be unique.
constexpr Entry kClips[] = {
    {"msm_click", Click},     {"msm_lose", Lose},          {"msm_throw", Throw},
    {"msm_slash", Slash},     {"msm_enemy_die", EnemyDie}, {"msm_player_die", PlayerDie},
    {"msm_victory", Victory}, {"msm_jump", Jump},          {"msm_fall", Fall},
    {"msm_run", Run},         {"msm_music", Music},
};

}  // namespace

std::shared_ptr<const engine::AudioClip> MsmClip(std::string_view name) {
    // The transparent comparator lets find take the string_view as it is; a std::string is built
    // only when a clip is made.
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    for (const Entry& e : kClips) {
        if (e.name != name) continue;
        Samples samples = e.render();
        // Layers are summed by MixInto, so their peaks can add up; the limit has to come after the
        // last mix and before the samples are moved into the clip.
        LimitPeak(samples);
        auto clip = engine::AudioClip::Create(std::string(name), std::move(samples));
        made.emplace(std::string(name), clip);
        return clip;
    }
    // A failed lookup isn't cached, so every further request for the same unknown name scans the
    // table and logs again.
    engine::Log::Error("Move Stop Move has no sound called '{}'", name);
    return nullptr;
}

}  // namespace game
