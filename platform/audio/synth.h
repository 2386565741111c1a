#pragma once
// Sound synthesis: every sound of the game is made here in code, nothing is loaded from files.
// Generators write mono float samples at AudioClip::kSampleRate; noise is seeded, so the same
// inputs always give the same samples.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

namespace Synth {

enum class Waveform { Sine, Square, Triangle, Saw };
enum class NoiseColour { White, Pink };

// Attack, decay and release in seconds; sustain is a level 0..1. The release ends with the
// sound; when the three stages are longer than the sound they are shortened in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
};

// Gain 0..1 of the envelope `t` seconds into a sound lasting `duration` seconds.
float EnvelopeAt(const Envelope& envelope, float t, float duration);

struct Tone {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz at the end (exponential glide); 0 holds `frequency`
    float duration = 0.25f;     // seconds
    float amplitude = 0.5f;
    Envelope envelope;
    float decayPerSecond = 0.0f;  // extra exponential fade, e^(-k t), for struck sounds
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
};

struct Noise {
    NoiseColour colour = NoiseColour::White;
    float duration = 0.2f;
    float amplitude = 0.5f;
    Envelope envelope;
    float decayPerSecond = 0.0f;
    float lowPassHz = 0.0f;     // 0: no low-pass
    float lowPassEndHz = 0.0f;  // cutoff at the end (exponential sweep); 0 holds `lowPassHz`
    float highPassHz = 0.0f;    // 0: no high-pass
    std::uint32_t seed = 1;
};

// One note of a melody; a frequency of 0 is a rest.
struct Note {
    float frequency = 0.0f;
    float duration = 0.0f;  // seconds from this note's start to the next one's
};

struct MelodyStyle {
    Waveform waveform = Waveform::Triangle;
    float amplitude = 0.4f;
    Envelope envelope{0.01f, 0.08f, 0.7f, 0.06f};
    float legato = 0.9f;  // part of each note's slot that sounds
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
};

// Frequency of a note name in equal temperament with A4 = 440 Hz: a letter A-G, an optional
// '#' or 'b', and an octave 0-8 ("C4", "F#3", "Eb5"). "R" or "-" is a rest (0 Hz).
std::optional<float> NoteFrequency(std::string_view name);
// Notes from text such as "C4:1 E4:0.5 R:1": name, then the length in beats. Bad tokens are
// logged and skipped.
std::vector<Note> ParseNotes(std::string_view text, float secondsPerBeat);

std::size_t SamplesFor(float seconds);
std::vector<float> RenderTone(const Tone& tone);
std::vector<float> RenderNoise(const Noise& noise);
// The melody lasts exactly the sum of its note durations, so melodies of whole bars loop.
std::vector<float> RenderMelody(std::span<const Note> notes, const MelodyStyle& style);

// Adds `source` × `gain` into `target` from `atSeconds` on, growing `target` when needed.
void MixInto(std::vector<float>& target, std::span<const float> source, float atSeconds,
             float gain = 1.0f);
// Scales the samples down so that none exceeds `peak`; quieter sounds are left alone.
void LimitPeak(std::vector<float>& samples, float peak = 0.95f);

}  // namespace Synth

// The game's sound catalogue: "click", "pop", "coin", "win", "lose", "shot", "hit", "whoosh",
// "glass_break", "jump", "countdown_beep", "doll_song", "music_home", "music_game",
// "footstep", "fall", "snow_hit", "alarm". Each call renders the clip afresh (the two music
// clips take a few milliseconds), so keep the pointer or use AudioSystem::GameClip, which
// caches. An unknown name is logged and gives nullptr.
std::shared_ptr<const AudioClip> MakeGameClip(std::string_view name);
std::span<const std::string_view> GameClipNames();

}  // namespace engine
