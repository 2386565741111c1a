/*
 * Computes sounds as mono float samples at AudioClip::kSampleRate. ParseNotes turns text into
 * timed frequencies, RenderMelody renders each of them through RenderTone, and RenderNoise makes
 * filtered noise from a seed. MixInto then adds such pieces together without clamping, so
 * LimitPeak belongs at the end of a mix. All lengths and start times go through SamplesFor, which
 * keeps their rounding alike. No state survives a call.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace engine::Synth {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One cycle of the waveform at phase 0..1, in -1..1.
float WaveAt(Waveform waveform, double phase) {
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Starts at its top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Waveform::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

// Exponential glide from `from` to `to` (`to` <= 0 holds `from`), at progress 0..1.
double Glide(double from, double to, double progress) {
    // The ratio below needs two positive ends, so any other pair keeps the start value.
    if (to <= 0.0 || from <= 0.0) return from;
    // Equal steps of progress multiply by equal factors: from 100 to 400 the halfway value is 200.
    return from * std::pow(to / from, progress);
}

// Coefficient of a one-pole low-pass at `cutoffHz`.
double OnePole(double cutoffHz) {
    // The share of the gap to the input that the filter closes per sample: 0 at 0 Hz, nearing 1 as
    // the cutoff rises.
    return 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
}

// Paul Kellet's economy pink filter: three leaky integrators give a -3 dB/octave slope.
class PinkFilter {
  public:
    float Next(float white) {
        // The first stage forgets slowly and the third quickly, so together they cover low to high
        // frequencies. The sum can leave -1..1; RenderNoise rescales it.
        b0_ = 0.99765f * b0_ + white * 0.0990460f;
        b1_ = 0.96300f * b1_ + white * 0.2965164f;
        b2_ = 0.57000f * b2_ + white * 1.0526913f;
        return b0_ + b1_ + b2_ + white * 0.1848f;
    }

  private:
    float b0_ = 0.0f, b1_ = 0.0f, b2_ = 0.0f;
};

void ScaleToPeak(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples)
        largest = std::max(largest, std::abs(s));
    // Silence has no peak to scale, and dividing by it would fail.
    if (largest <= 0.0f) return;
    const float k = peak / largest;
    for (float& s : samples)
        s *= k;
}

}  // namespace

float EnvelopeAt(const Envelope& envelope, float t, float duration) {
    if (t < 0.0f || t >= duration || duration <= 0.0f) return 0.0f;
    float a = std::max(0.0f, envelope.attack);
    float d = std::max(0.0f, envelope.decay);
    float r = std::max(0.0f, envelope.release);
    const float stages = a + d + r;
    // Stages too long for the sound shrink by one factor: 0.1, 0.1 and 0.2 s in a sound of 0.2 s
    // become 0.05, 0.05 and 0.1 s.
    if (stages > duration) {
        const float k = duration / stages;
        a *= k;
        d *= k;
        r *= k;
    }
    const float sustain = std::clamp(envelope.sustain, 0.0f, 1.0f);
    const auto before_release = [&](float at) {
        // A stage of zero length fails its test here, so its division never runs.
        if (at < a) return at / a;
        if (at < a + d) return 1.0f - (1.0f - sustain) * (at - a) / d;
        return sustain;
    };
    const float releaseStart = duration - r;
    if (t < releaseStart) return before_release(t);
    // Fades from the level reached when the release starts, which avoids a jump. With no release,
    // `releaseStart` equals the duration and this line isn't reached.
    return before_release(releaseStart) * (duration - t) / r;
}

std::optional<float> NoteFrequency(std::string_view name) {
    if (name == "R" || name == "-") return 0.0f;
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one character, the octave digit, must remain. For "C#" the length test fails first,
    // so nothing is read past the end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    const int octave = name[at] - '0';
    // A is 9 semitones above C, so A4 gives 0. F#4 gives 5 + 1 - 9 = -3, about 370 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::pow(2.0, fromA4 / 12.0));
}

std::vector<Note> ParseNotes(std::string_view text, float secondsPerBeat) {
    std::vector<Note> notes;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\n|", pos);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t\n|", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(start, end - start);
        pos = end;

        const std::size_t colon = token.find(':');
        const std::string_view name = token.substr(0, colon);
        float beats = 1.0f;
        bool ok = true;
        if (colon != std::string_view::npos) {
            const std::string_view count = token.substr(colon + 1);
            const auto [ptr, ec] =
                std::from_chars(count.data(), count.data() + count.size(), beats);
            // The whole count must be a number above zero, so "1x" is refused. Without a colon the
            // note lasts one beat.
            ok = ec == std::errc() && ptr == count.data() + count.size() && beats > 0.0f;
        }
        const std::optional<float> frequency = NoteFrequency(name);
        if (!ok || !frequency) {
            Log::Warning("Melody note '{}' is not understood; it is skipped", token);
            // A skipped note takes no time, so the notes after it move earlier.
            continue;
        }
        notes.push_back(Note{*frequency, beats * secondsPerBeat});
    }
    return notes;
}

// Rounds to the nearest sample; negative times count as zero.
std::size_t SamplesFor(float seconds) {
    return seconds <= 0.0f ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

std::vector<float> RenderTone(const Tone& tone) {
    std::vector<float> out(SamplesFor(tone.duration));
    double phase = 0.0;
    const double n = static_cast<double>(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Progress stops just short of 1, so the end frequency is approached and not quite
        // reached. An empty buffer never gets to this division.
        double frequency = Glide(tone.frequency, tone.endFrequency, static_cast<double>(i) / n);
        if (tone.vibratoSemitones != 0.0f) {
            frequency *=
                std::pow(2.0, tone.vibratoSemitones / 12.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        }
        const float gain = tone.amplitude *
                           EnvelopeAt(tone.envelope, static_cast<float>(t), tone.duration) *
                           static_cast<float>(std::exp(-tone.decayPerSecond * t));
        out[i] = gain * WaveAt(tone.waveform, phase);
        // Adding up the phase step by step keeps the wave continuous while the frequency changes;
        // computing it from frequency * time would make it jump. The wrap keeps it in the 0..1
        // that WaveAt expects.
        phase += frequency / kRate;
        phase -= std::floor(phase);
    }
    return out;
}

std::vector<float> RenderNoise(const Noise& noise) {
    std::vector<float> out(SamplesFor(noise.duration));
    Rng rng(noise.seed);
    PinkFilter pink;
    double low = 0.0;
    double lowOfHigh = 0.0;
    // The high-pass cutoff is fixed, so it is computed once; the low-pass one may glide and is
    // computed per sample.
    const double highCoefficient = noise.highPassHz > 0.0f ? OnePole(noise.highPassHz) : 0.0;
    const double n = static_cast<double>(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        float s = rng.Range(-1.0f, 1.0f);
        if (noise.colour == NoiseColour::Pink) s = pink.Next(s);
        double x = s;
        if (noise.lowPassHz > 0.0f) {
            const double cutoff =
                Glide(noise.lowPassHz, noise.lowPassEndHz, static_cast<double>(i) / n);
            low += OnePole(cutoff) * (x - low);
            x = low;
        }
        if (highCoefficient > 0.0) {
            // Tracks the low part of the signal and subtracts it, which leaves the highs.
            lowOfHigh += highCoefficient * (x - lowOfHigh);
            x -= lowOfHigh;
        }
        out[i] = static_cast<float>(x);
    }
    // Filtering changes the level by an amount that depends on the cutoffs; bring the raw
    // noise to full scale so that `amplitude` means the same for every filter setting.
    ScaleToPeak(out, 1.0f);
    // A second pass, because the peak is known only when all the noise exists.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / kRate);
        out[i] *= noise.amplitude * EnvelopeAt(noise.envelope, t, noise.duration) *
                  std::exp(-noise.decayPerSecond * t);
    }
    return out;
}

std::vector<float> RenderMelody(std::span<const Note> notes, const MelodyStyle& style) {
    double total = 0.0;
    for (const Note& note : notes)
        total += note.duration;
    std::vector<float> out(SamplesFor(static_cast<float>(total)));
    double at = 0.0;
    for (const Note& note : notes) {
        if (note.frequency > 0.0f && note.duration > 0.0f) {
            Tone tone;
            tone.waveform = style.waveform;
            tone.frequency = note.frequency;
            // At most the full slot, so a note ends before the next begins; at least 5% of it, so
            // it is still heard.
            tone.duration = note.duration * std::clamp(style.legato, 0.05f, 1.0f);
            tone.amplitude = style.amplitude;
            tone.envelope = style.envelope;
            tone.vibratoHz = style.vibratoHz;
            tone.vibratoSemitones = style.vibratoSemitones;
            const std::vector<float> rendered = RenderTone(tone);
            // Written in place rather than mixed, so the melody never outgrows its bars.
            const std::size_t first = SamplesFor(static_cast<float>(at));
            // Start and length are rounded separately and may together pass the end by a sample,
            // hence the second test.
            for (std::size_t i = 0; i < rendered.size() && first + i < out.size(); ++i) {
                out[first + i] += rendered[i];
            }
        }
        // Rests advance the time too, though they write nothing.
        at += note.duration;
    }
    return out;
}

void MixInto(std::vector<float>& target, std::span<const float> source, float atSeconds,
             float gain) {
    const std::size_t first = SamplesFor(atSeconds);
    // Only ever grows the target. Growing may move its memory, so `source` must not view the
    // target itself.
    if (target.size() < first + source.size()) target.resize(first + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[first + i] += gain * source[i];
}

void LimitPeak(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples)
        largest = std::max(largest, std::abs(s));
    // Only lowers the level: a quiet sound is left as it is, where ScaleToPeak alone would raise
    // it.
    if (largest > peak) ScaleToPeak(samples, peak);
}

}  // namespace engine::Synth
