/*
 * Synthesises the arena's clips in code from tones and note strings. Each Render function fills a
 * sample buffer, limits its peak and moves it into a clip. The public functions keep that clip in
 * a function-local static, so the first call does the rendering and later calls share the result.
 */
#include "minigames/snowball_arena/sutdat_sounds.h"

#include <vector>

#include "platform/audio/synth.h"

namespace game::sutdat {
namespace {

namespace Synth = engine::Synth;

// Pitch climbs by 44 Hz a tick, from 660 Hz at k = 0 to 1056 Hz at k = 9.
std::shared_ptr<const engine::AudioClip> RenderTenSeconds() {
    std::vector<float> out;
    for (int k = 0; k < 10; ++k) {
        // Ten ticks one second apart, each a little higher; the last one is long.
        const bool last = k == 9;
        const std::vector<float> tick =
            Synth::RenderTone({.waveform = Synth::Waveform::Square,
                               .frequency = 660.0f + 44.0f * static_cast<float>(k),
                               .duration = last ? 0.6f : 0.12f,
                               .amplitude = 0.35f,
                               .envelope = {0.003f, 0.02f, 0.7f, last ? 0.3f : 0.04f}});
        // Tick k starts k seconds in, so with 4 seconds left, seeking to 10 - 4 = 6 lands on the
        // tick at 924 Hz.
        Synth::MixInto(out, tick, static_cast<float>(k));
    }
    // Pad to the full ten seconds so seeking by the seconds left lines the ticks up.
    out.resize(Synth::SamplesFor(10.0f), 0.0f);
    Synth::LimitPeak(out);
    return engine::AudioClip::Create("sutdat_ten_seconds", std::move(out));
}

std::shared_ptr<const engine::AudioClip> RenderMusic() {
    // A bouncy winter tune on a triangle lead over a plucked bass, four bars that loop.
    const std::vector<Synth::Note> lead = Synth::ParseNotes(
        "E5:1 G5:1 A5:1 G5:1 E5:1 D5:1 C5:2 | D5:1 E5:1 G5:1 E5:1 D5:2 R:2 | "
        "E5:1 G5:1 A5:1 C6:1 B5:1 A5:1 G5:2 | A5:1 G5:1 E5:1 D5:1 C5:2 R:2",
        0.2f);
    // Both voices add up to 8 units a bar, 32 in all, at the same 0.2 step. Keep the totals equal
    // when editing notes, or one voice will run past the other at the loop point.
    const std::vector<Synth::Note> bass = Synth::ParseNotes(
        "C3:2 G3:2 A2:2 E3:2 | F2:2 C3:2 G2:2 D3:2 | C3:2 G3:2 A2:2 E3:2 | F2:2 G2:2 C3:4", 0.2f);
    std::vector<float> out = Synth::RenderMelody(
        lead, {.waveform = Synth::Waveform::Triangle, .amplitude = 0.22f, .legato = 0.8f});
    const std::vector<float> low =
        Synth::RenderMelody(bass, {.waveform = Synth::Waveform::Sine,
                                   .amplitude = 0.3f,
                                   .envelope = {0.005f, 0.15f, 0.3f, 0.05f},
                                   .legato = 0.9f});
    // Offset 0 starts the bass together with the lead. The peak is limited after mixing because
    // the voices add up.
    Synth::MixInto(out, low, 0.0f);
    Synth::LimitPeak(out, 0.8f);
    return engine::AudioClip::Create("sutdat_music", std::move(out));
}

std::shared_ptr<const engine::AudioClip> RenderWhistle() {
    std::vector<float> out = Synth::RenderTone({.frequency = 1500.0f,
                                                .endFrequency = 500.0f,
                                                .duration = 0.9f,
                                                .amplitude = 0.18f,
                                                .envelope = {0.2f, 0.0f, 1.0f, 0.2f},
                                                .vibratoHz = 9.0f,
                                                .vibratoSemitones = 0.15f});
    Synth::LimitPeak(out);
    return engine::AudioClip::Create("sutdat_whistle", std::move(out));
}

}  // namespace

std::shared_ptr<const engine::AudioClip> TenSecondsClip() {
    // The static holds its own reference, so the clip stays alive after callers drop theirs.
    static const std::shared_ptr<const engine::AudioClip> clip = RenderTenSeconds();
    return clip;
}

std::shared_ptr<const engine::AudioClip> ArenaMusicClip() {
    static const std::shared_ptr<const engine::AudioClip> clip = RenderMusic();
    return clip;
}

std::shared_ptr<const engine::AudioClip> WhistleClip() {
    static const std::shared_ptr<const engine::AudioClip> clip = RenderWhistle();
    return clip;
}

}  // namespace game::sutdat
