// Sound generators and the game's sound catalogue.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "tests/audio/audio_test_support.h"

namespace engine::test {
namespace {

using namespace Synth;

// Upward zero crossings in samples [from, to).
int UpwardCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int count = 0;
    // Starts at 1 at the earliest, since each sample is compared with the one before it.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i) {
        // A sample of exactly zero counts as above, so a wave that touches zero on its way up is
        // counted once.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++count;
    }
    return count;
}

// Mean step between neighbouring samples over the RMS level: higher for brighter sounds.
double Brightness(const std::vector<float>& s) {
    double step = 0.0, energy = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        step += std::abs(s[i] - s[i - 1]);
        energy += static_cast<double>(s[i]) * s[i];
    }
    // Dividing by the RMS level takes loudness out: halving every sample halves both parts and
    // leaves the result as it was. The sound must not be all zeros, as the level is the divisor.
    return (step / static_cast<double>(s.size())) /
           std::sqrt(energy / static_cast<double>(s.size()));
}

TEST(SynthNotes, NamesGiveEqualTemperedFrequencies) {
    // Sharps, flats and both ends of the range, and the two ways to write a rest, which is a valid
    // name with a frequency of 0 Hz.
    const std::pair<const char*, float> cases[] = {
        {"A4", 440.0f},  {"A3", 220.0f},   {"C4", 261.626f}, {"C#5", 554.365f}, {"Eb3", 155.563f},
        {"B0", 30.868f}, {"G8", 6271.93f}, {"R", 0.0f},      {"-", 0.0f},
    };
    for (const auto& [name, hz] : cases) {
        const std::optional<float> got = NoteFrequency(name);
        ASSERT_TRUE(got.has_value()) << name;
        // The margin is 0.01 % of the frequency, about 0.044 Hz at A4. The small fixed part keeps
        // it above zero for rests.
        EXPECT_NEAR(*got, hz, hz * 1e-4f + 1e-4f) << name;
    }
    // A bad name gives no value at all, which keeps it apart from a rest. G8 is accepted above,
    // while A9 is out of range.
    for (const char* bad : {"H4", "A9", "A", "C##4", "a4", "Cb", "", "A44"}) {
        EXPECT_FALSE(NoteFrequency(bad).has_value()) << bad;
    }
}

TEST(SynthNotes, ParsedMelodyHasBeatLengthsAndSkipsBadTokens) {
    Log::Capture capture;
    // One beat is 0.5 s here, so R:0.5 lasts 0.25 s. The bar line is passed over in silence, Z9:1
    // and A4:x are dropped with one warning each, and E4 without a length gets one beat.
    const std::vector<Note> notes = ParseNotes("C4:1 R:0.5 | Z9:1 E4 A4:x", 0.5f);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NEAR(notes[0].frequency, 261.626f, 0.01f);
    EXPECT_FLOAT_EQ(notes[0].duration, 0.5f);
    EXPECT_FLOAT_EQ(notes[1].frequency, 0.0f);
    EXPECT_FLOAT_EQ(notes[1].duration, 0.25f);
    EXPECT_NEAR(notes[2].frequency, 329.628f, 0.01f);
    EXPECT_FLOAT_EQ(notes[2].duration, 0.5f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST(SynthEnvelope, FollowsAttackDecaySustainRelease) {
    // In a sound of 1 s the release starts at 0.8 s. At 0.15 s the decay is halfway from 1 to 0.5,
    // giving 0.75; at 0.9 s the release is halfway from 0.5 to 0, giving 0.25.
    const Envelope adsr{0.1f, 0.1f, 0.5f, 0.2f};
    const std::pair<float, float> cases[] = {
        {-0.1f, 0.0f}, {0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f},
        {0.5f, 0.5f},  {0.8f, 0.5f}, {0.9f, 0.25f}, {1.0f, 0.0f},
    };
    for (const auto& [t, gain] : cases) {
        EXPECT_NEAR(EnvelopeAt(adsr, t, 1.0f), gain, 1e-5f) << "t=" << t;
    }
    // Stages longer than the sound shrink in proportion: attack and release of 0.5 s each.
    const Envelope slow{1.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_NEAR(EnvelopeAt(slow, 0.25f, 1.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(EnvelopeAt(slow, 0.5f, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EnvelopeAt(slow, 0.75f, 1.0f), 0.5f, 1e-5f);
}

TEST(SynthTone, EveryWaveformRepeatsAtTheToneFrequency) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        // The envelope holds full gain from first to last sample, so the peak is the amplitude
        // itself and no fade disturbs the crossings.
        const std::vector<float> s = RenderTone({.waveform = wave,
                                                 .frequency = 440.0f,
                                                 .duration = 1.0f,
                                                 .amplitude = 0.5f,
                                                 .envelope = {0.0f, 0.0f, 1.0f, 0.0f}});
        ASSERT_EQ(s.size(), 44100u);
        // One crossing may be missing at the edge of the buffer, because counting needs a negative
        // sample before it.
        EXPECT_NEAR(UpwardCrossings(s, 0, s.size()), 440, 1) << static_cast<int>(wave);
        const float peak = *std::max_element(s.begin(), s.end());
        EXPECT_NEAR(peak, 0.5f, 0.01f) << static_cast<int>(wave);
    }
}

TEST(SynthTone, GlideMovesTheFrequencyExponentially) {
    const std::vector<float> s = RenderTone({.frequency = 440.0f,
                                             .endFrequency = 880.0f,
                                             .duration = 1.0f,
                                             .envelope = {0.0f, 0.0f, 1.0f, 0.0f}});
    const std::size_t tenth = s.size() / 10;
    // Mean frequency over a tenth of a second around 5 % and 95 % of the way.
    EXPECT_NEAR(UpwardCrossings(s, 0, tenth), 440.0 * std::pow(2.0, 0.05) / 10.0, 1.5);
    // The frequency at time t is 440 * 2^t, about 455 Hz near the start and 850 Hz near the end,
    // so a tenth of a second holds about 45.6 and 85 crossings.
    EXPECT_NEAR(UpwardCrossings(s, s.size() - tenth, s.size()), 440.0 * std::pow(2.0, 0.95) / 10.0,
                1.5);
}

TEST(SynthNoise, SeededAndShapedByItsColourAndFilters) {
    const Noise white{
        .duration = 0.5f, .amplitude = 0.5f, .envelope = {0.0f, 0.0f, 1.0f, 0.0f}, .seed = 7};
    EXPECT_EQ(RenderNoise(white), RenderNoise(white));
    // Each variant is a copy with one field changed, so a difference in the result comes from that
    // field alone.
    Noise otherSeed = white;
    otherSeed.seed = 8;
    EXPECT_NE(RenderNoise(white), RenderNoise(otherSeed));

    Noise pink = white;
    pink.colour = NoiseColour::Pink;
    Noise muffled = white;
    muffled.lowPassHz = 500.0f;
    // Built on pink, not white, which is why its brightness is compared with pink below.
    Noise hiss = pink;
    hiss.highPassHz = 4000.0f;
    const double whiteBrightness = Brightness(RenderNoise(white));
    EXPECT_LT(Brightness(RenderNoise(pink)), 0.6 * whiteBrightness);
    EXPECT_LT(Brightness(RenderNoise(muffled)), 0.3 * whiteBrightness);
    EXPECT_GT(Brightness(RenderNoise(hiss)), 1.5 * Brightness(RenderNoise(pink)));

    // Whatever the filter, the amplitude sets the peak.
    for (const Noise& n : {white, pink, muffled, hiss}) {
        const std::vector<float> s = RenderNoise(n);
        // Noise may reach its peak on the negative side, so samples are compared by size without
        // sign, and the sign of the one found is dropped.
        const float peak = std::abs(*std::max_element(
            s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_NEAR(peak, 0.5f, 0.02f);
    }
}

TEST(SynthMelody, LastsTheSumOfItsNotesAndRestsAreSilent) {
    // Four beats of 0.25 s make 1 s: the note fills the first quarter, the rest the second and E5
    // the second half.
    const std::vector<Note> notes = ParseNotes("A4:1 R:1 E5:2", 0.25f);
    const std::vector<float> s = RenderMelody(notes, {});
    EXPECT_EQ(s.size(), SamplesFor(1.0f));
    const auto loudest = [&](float from, float to) {
        float peak = 0.0f;
        for (std::size_t i = SamplesFor(from); i < SamplesFor(to); ++i) {
            peak = std::max(peak, std::abs(s[i]));
        }
        return peak;
    };
    EXPECT_GT(loudest(0.0f, 0.25f), 0.2f);
    // Exactly zero, not just quiet: the first note has to finish inside its own time and may not
    // ring on into the rest.
    EXPECT_EQ(loudest(0.25f, 0.5f), 0.0f);
    EXPECT_GT(loudest(0.5f, 1.0f), 0.2f);
}

TEST(SynthMix, AddsAtAnOffsetAndLimitPeakOnlyTurnsDown) {
    std::vector<float> target(4, 0.5f);
    const std::vector<float> source(4, 0.25f);
    // The offset is two samples and the gain doubles 0.25 to 0.5. Samples 2 and 3 overlap and add
    // up to 1, and the target grows from four samples to six to hold the rest of the source.
    MixInto(target, source, 2.0f / AudioClip::kSampleRate, 2.0f);
    EXPECT_EQ(target, (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f}));
    // The peak of 1 has to come down to 0.5, so every sample is halved and the balance between
    // them stays. At the 0.9 limit below, the peak is already lower and nothing is raised.
    LimitPeak(target, 0.5f);
    EXPECT_EQ(target, (std::vector<float>{0.25f, 0.25f, 0.5f, 0.5f, 0.25f, 0.25f}));
    LimitPeak(target, 0.9f);
    EXPECT_FLOAT_EQ(target[2], 0.5f);
}

// Expected properties of one sound. The lengths are in seconds, and both bounds are allowed
// values.
struct CatalogueCase {
    const char* name;
    float minLength;
    float maxLength;
    bool loops;  // must join end to start without a click
};

// A sound added to the game needs a row here too: the listing test compares the full set of names,
// and the tests after it walk these rows.
const CatalogueCase kCatalogue[] = {
    {"click", 0.02f, 0.08f, false},
    {"pop", 0.08f, 0.2f, false},
    {"coin", 0.3f, 0.7f, false},
    {"win", 0.8f, 2.0f, false},
    {"lose", 1.0f, 2.5f, false},
    {"shot", 0.2f, 0.5f, false},
    {"hit", 0.1f, 0.3f, false},
    {"whoosh", 0.3f, 0.8f, false},
    {"glass_break", 0.4f, 1.0f, false},
    {"jump", 0.1f, 0.3f, false},
    {"countdown_beep", 0.1f, 0.3f, false},
    {"doll_song", 4.0f, 5.0f, false},
    {"music_home", 8.0f, 16.0f, true},
    {"music_game", 8.0f, 16.0f, true},
    {"footstep", 0.05f, 0.2f, false},
    {"fall", 0.5f, 1.5f, false},
    {"snow_hit", 0.1f, 0.4f, false},
    {"alarm", 1.0f, 3.0f, true},
};

TEST(GameClips, CatalogueListsExactlyTheGamesSounds) {
    // Sets make the comparison independent of the order in which either side lists its names.
    std::set<std::string> expected, listed;
    for (const CatalogueCase& c : kCatalogue)
        expected.insert(c.name);
    for (std::string_view name : GameClipNames())
        listed.insert(std::string(name));
    EXPECT_EQ(listed, expected);
}

TEST(GameClips, EachIsAudibleInRangeOfTheRightLengthAndDeterministic) {
    for (const CatalogueCase& c : kCatalogue) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<const AudioClip> clip = MakeGameClip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->frequency(), AudioClip::kSampleRate);
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
        EXPECT_GT(clip->PeakAmplitude(), 0.1f);
        // The small addition only allows for float rounding at the 0.95 ceiling.
        EXPECT_LE(clip->PeakAmplitude(), 0.95f + 1e-6f);
        EXPECT_GT(clip->RmsAmplitude(), 0.01f);
        const auto samples = clip->samples();
        EXPECT_TRUE(
            std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }));

        const std::shared_ptr<const AudioClip> again = MakeGameClip(c.name);
        ASSERT_NE(again, nullptr);
        // With both end points given, clips of different lengths also count as unequal, and
        // nothing is read past the shorter one.
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), again->samples().begin(),
                               again->samples().end()));
    }
}

TEST(GameClips, LoopingClipsMeetSilentlyAtTheSeam) {
    for (const CatalogueCase& c : kCatalogue) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.name);
        const std::shared_ptr<const AudioClip> clip = MakeGameClip(c.name);
        const auto s = clip->samples();
        // Every sound has died away before the end, and the start rises from silence, so the
        // wrap neither cuts a note nor jumps.
        float tail = 0.0f;
        // Looks at the last 5 ms, about 220 samples. The subtraction cannot go below zero, as the
        // shortest looping clip in the table lasts at least 1 s.
        for (std::size_t i = s.size() - SamplesFor(0.005f); i < s.size(); ++i) {
            tail = std::max(tail, std::abs(s[i]));
        }
        EXPECT_LT(tail, 0.01f);
        EXPECT_LT(std::abs(s[0]), 0.01f);
    }
}

TEST(GameClips, UnknownNameIsLoggedAndGivesNothing) {
    Log::Capture capture;
    EXPECT_EQ(MakeGameClip("trumpet"), nullptr);
    EXPECT_TRUE(capture.Contains("trumpet"));
}

TEST(GameClips, TheSystemRendersEachOnceAndSharesIt) {
    Engine engine;
    AudioSystem& audio = AudioSystem::Install(engine, {.backend = AudioBackend::Null});
    const auto first = audio.GameClip("coin");
    ASSERT_NE(first, nullptr);
    // Compares pointers, not samples: the second request must hand out the very same clip.
    EXPECT_EQ(audio.GameClip("coin"), first);
    EXPECT_EQ(audio.GameClip("nothing"), nullptr);
}

}  // namespace
}  // namespace engine::test
