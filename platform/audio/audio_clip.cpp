/*
 * Builds clips and measures them: length from sample count over rate, loudness by a scan of the
 * samples on each call.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
    // A rate of zero or less is replaced, so lengthSeconds never divides by zero: 22050 samples at
    // the default 44100 give 0.5 s.
    if (sampleRate_ <= 0) {
        Log::Error("Audio clip '{}' has sample rate {}; using {}", name_, sampleRate_, kSampleRate);
        sampleRate_ = kSampleRate;
    }
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                                   int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

double AudioClip::lengthSeconds() const {
    return static_cast<double>(samples_.size()) / static_cast<double>(sampleRate_);
}

float AudioClip::PeakAmplitude() const {
    float peak = 0.0f;
    for (float s : samples_)
        peak = std::max(peak, std::abs(s));
    return peak;
}

float AudioClip::RmsAmplitude() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    // Summed in double so long clips keep their precision; samples 0.5 and -0.5 sum to 0.5, mean
    // 0.25, result 0.5.
    for (float s : samples_)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace engine
