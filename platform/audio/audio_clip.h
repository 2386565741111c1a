#pragma once
// A sound held in memory: mono float PCM (-1..1) at a fixed sample rate, shared read-only
// between the sources that play it (std::shared_ptr<const AudioClip>).

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                   int sampleRate = kSampleRate);

    const std::string& name() const { return name_; }
    // Samples per second.
    int frequency() const { return sampleRate_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Duration in seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const;
    std::span<const float> samples() const { return samples_; }

    // Largest absolute sample value and root mean square level, both 0..1 for in-range audio.
    float PeakAmplitude() const;
    float RmsAmplitude() const;

  private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

}  // namespace engine
