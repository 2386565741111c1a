/*
 * Renders three short effects from synthesised tones and noise and hands them out by name. Each
 * effect mixes its layers into one sample buffer at offsets in seconds, then limits the peak of
 * the sum. TeamUpClip wraps the buffers as clips held in function statics, so later calls share
 * them instead of rendering again.
 */
#include "minigames/team_up/team_up_sounds.h"

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace game {
namespace {

using namespace engine::Synth;

// Two short blasts of a referee's whistle: a high square tone with a fast trill.
std::vector<float> Whistle() {
    std::vector<float> out;
    // The first blast lasts 0.16 s and the second starts at 0.22 s, leaving a gap of 0.06 s; the
    // second then ends at 0.22 + 0.38 = 0.60 s.
    for (int blast = 0; blast < 2; ++blast) {
        MixInto(out,
                RenderTone({.waveform = Waveform::Triangle,
                            .frequency = 2300.0f,
                            .duration = blast == 0 ? 0.16f : 0.38f,
                            .amplitude = 0.35f,
                            .envelope = {0.01f, 0.02f, 0.9f, 0.04f},
                            .vibratoHz = 28.0f,
                            .vibratoSemitones = 0.6f}),
                blast == 0 ? 0.0f : 0.22f);
    }
    // The faint noise spans the same 0.6 s, so it also fills the gap between the blasts.
    MixInto(out,
            RenderNoise({.duration = 0.6f,
                         .amplitude = 0.05f,
                         .envelope = {0.01f, 0.05f, 0.6f, 0.05f},
                         .highPassHz = 3000.0f,
                         .seed = 41}),
            0.0f);
    LimitPeak(out);
    return out;
}

// A rising two-note chime.
std::vector<float> Join() {
    std::vector<float> out = RenderTone({.waveform = Waveform::Sine,
                                         .frequency = NoteFrequency("E5").value_or(660.0f),
                                         .duration = 0.12f,
                                         .amplitude = 0.45f,
                                         .envelope = {0.003f, 0.02f, 0.8f, 0.05f}});
    // The second note enters at 0.09 s, before the first one's 0.12 s are over, so they overlap
    // for 0.03 s. The literal frequencies apply when a note name gives no value.
    MixInto(out,
            RenderTone({.waveform = Waveform::Sine,
                        .frequency = NoteFrequency("B5").value_or(988.0f),
                        .duration = 0.25f,
                        .amplitude = 0.45f,
                        .envelope = {0.003f, 0.03f, 0.7f, 0.12f},
                        .decayPerSecond = 6.0f}),
            0.09f);
    LimitPeak(out);
    return out;
}

// A low, rough buzz.
std::vector<float> Buzzer() {
    std::vector<float> out = RenderTone({.waveform = Waveform::Saw,
                                         .frequency = 130.0f,
                                         .duration = 0.7f,
                                         .amplitude = 0.4f,
                                         .envelope = {0.01f, 0.05f, 0.9f, 0.08f}});
    // About a fifth above the 130 Hz layer (196 / 130 is roughly 1.5), with the same length and
    // envelope.
    MixInto(out,
            RenderTone({.waveform = Waveform::Square,
                        .frequency = 196.0f,
                        .duration = 0.7f,
                        .amplitude = 0.2f,
                        .envelope = {0.01f, 0.05f, 0.9f, 0.08f}}),
            0.0f);
    LimitPeak(out, 0.8f);
    return out;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> TeamUpClip(std::string_view name) {
    // The first call renders all three clips, whichever name it asks for, even an unknown one.
    static const std::shared_ptr<const engine::AudioClip> whistle =
        engine::AudioClip::Create("team_up_whistle", Whistle());
    static const std::shared_ptr<const engine::AudioClip> join =
        engine::AudioClip::Create("team_up_join", Join());
    static const std::shared_ptr<const engine::AudioClip> buzzer =
        engine::AudioClip::Create("team_up_buzzer", Buzzer());
    if (name == "team_up_whistle") return whistle;
    if (name == "team_up_join") return join;
    if (name == "team_up_buzzer") return buzzer;
    return nullptr;
}

}  // namespace game
