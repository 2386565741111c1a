/*
 * Builds three sound clips from synthesised noise and tones instead of loading them from disk.
 * CandyClip maps a name to a renderer, which layers its parts into one buffer of samples; the
 * buffer then has its peak limited and becomes an AudioClip. Static slots keep each finished clip,
 * so the rendering cost falls on the first request for a name and later requests share the same
 * object.
 */
#include "minigames/candy_carving/candy_sounds.h"

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace game {
namespace {

using namespace engine::Synth;
using Samples = std::vector<float>;

// A dry, bright snap: a click of filtered noise over a short falling ping.
Samples Snap() {
    Samples out = RenderNoise({.duration = 0.07f,
                               .amplitude = 0.6f,
                               .envelope = {0.0005f, 0.0f, 1.0f, 0.02f},
                               .decayPerSecond = 60.0f,
                               .highPassHz = 2500.0f,
                               .seed = 61});
    // Both layers start at time 0; the ping lasts 0.09 s against 0.07 s for the noise, so the
    // pitch is what rings out last.
    MixInto(out,
            RenderTone({.frequency = 1900.0f,
                        .endFrequency = 1100.0f,
                        .duration = 0.09f,
                        .amplitude = 0.3f,
                        .envelope = {0.001f, 0.0f, 1.0f, 0.03f},
                        .decayPerSecond = 40.0f}),
            0.0f);
    return out;
}

// A crunch: a longer, lower noise burst with a few hard ticks in it, and a dull knock.
Samples Crack() {
    Samples out = RenderNoise({.colour = NoiseColour::Pink,
                               .duration = 0.35f,
                               .amplitude = 0.7f,
                               .envelope = {0.001f, 0.0f, 1.0f, 0.08f},
                               .decayPerSecond = 12.0f,
                               .lowPassHz = 4000.0f,
                               .lowPassEndHz = 900.0f,
                               .seed = 62});
    // The ticks start at 0, 0.04, 0.10 and 0.18 s: the k * k term widens the gaps from 0.04 to
    // 0.06 to 0.08 s, so the crackle slows down. Seeds 70 to 73 give each tick its own noise.
    for (int k = 0; k < 4; ++k) {
        MixInto(out,
                RenderNoise({.duration = 0.015f,
                             .amplitude = 0.6f,
                             .envelope = {0.0005f, 0.0f, 1.0f, 0.005f},
                             .highPassHz = 1500.0f,
                             .seed = static_cast<std::uint32_t>(70 + k)}),
                0.03f * static_cast<float>(k) + 0.01f * static_cast<float>(k * k));
    }
    MixInto(out,
            RenderTone({.frequency = 160.0f,
                        .endFrequency = 90.0f,
                        .duration = 0.2f,
                        .amplitude = 0.5f,
                        .envelope = {0.002f, 0.0f, 1.0f, 0.05f},
                        .decayPerSecond = 14.0f}),
            0.0f);
    return out;
}

// Eight bars of a music box in A minor over a soft heartbeat; whole bars, so it loops.
Samples Music() {
    // 100 beats a minute, so a beat lasts 0.6 s.
    const float beat = 60.0f / 100.0f;
    // The durations are in beats and must add up to 32, eight bars of four; each line of the
    // string holds two bars. The closing rest counts too.
    const std::vector<Note> tune = ParseNotes(
        "A5:1 E5:0.5 C5:0.5 E5:1 A5:1 G5:1 E5:0.5 D5:0.5 E5:2 "
        "F5:1 E5:0.5 D5:0.5 C5:1 E5:1 D5:1 B4:0.5 G4:0.5 A4:2 "
        "A5:1 E5:0.5 C5:0.5 E5:1 A5:1 B5:1 G5:0.5 E5:0.5 G5:2 "
        "F5:1 E5:0.5 D5:0.5 C5:1 B4:1 A4:2 R:2",
        beat);
    Samples out = RenderMelody(tune, {.waveform = Waveform::Sine,
                                      .amplitude = 0.22f,
                                      .envelope = {0.002f, 0.25f, 0.15f, 0.2f},
                                      .legato = 0.98f});
    const float bars = 8.0f;
    // A pair of thumps every second beat, 1.2 s apart, the second 0.22 s after the first and
    // softer. The last pair starts at beat 30, so it ends before the loop point.
    for (int k = 0; k < static_cast<int>(bars) * 4; k += 2) {
        for (float at : {0.0f, 0.22f}) {
            MixInto(out,
                    RenderTone({.frequency = 70.0f,
                                .endFrequency = 50.0f,
                                .duration = 0.16f,
                                .amplitude = at == 0.0f ? 0.3f : 0.2f,
                                .envelope = {0.003f, 0.0f, 1.0f, 0.06f},
                                .decayPerSecond = 18.0f}),
                    beat * static_cast<float>(k) + at);
        }
    }
    // Forces the length to exactly 32 beats, 19.2 s. A release tail past that point, or a buffer
    // that falls short, would shift the beat at each repeat.
    out.resize(SamplesFor(beat * 4.0f * bars));
    return out;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> CandyClip(std::string_view name) {
    static std::shared_ptr<const engine::AudioClip> snap, crack, music;
    auto make = [name](std::shared_ptr<const engine::AudioClip>& slot, Samples (*render)()) {
        if (!slot) {
            Samples samples = render();
            // Layers add up: Crack starts with amplitudes 0.7, 0.6 and 0.5 at once, so the sum can
            // pass 1 before this step.
            LimitPeak(samples);
            slot = engine::AudioClip::Create(std::string(name), std::move(samples));
        }
        return slot;
    };
    if (name == "candy_snap") return make(snap, Snap);
    if (name == "candy_crack") return make(crack, Crack);
    if (name == "candy_music") return make(music, Music);
    engine::Log::Error("There is no candy sound called '{}'", name);
    return nullptr;
}

}  // namespace game
