#pragma once
// Game time: scaled and unscaled frame times, the time scale and the fixed physics step.

#include <cstdint>

namespace engine {

class Clock {
  public:
    // Advances one frame by `realDelta` seconds of real time.
    void BeginFrame(double realDelta);
    // Takes one fixed step out of the accumulator; false when not enough time has gathered.
    bool TryBeginFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

    float deltaTime() const {
        return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : deltaTime_);
    }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    // This frame's real delta exactly as the driver gave it (a recording keeps it).
    double realDelta() const { return realDelta_; }
    float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    void SetFixedDeltaTime(double seconds);
    float timeScale() const { return static_cast<float>(timeScale_); }
    void SetTimeScale(double scale);
    float maximumDeltaTime() const { return static_cast<float>(maximumDeltaTime_); }
    void SetMaximumDeltaTime(double seconds) { maximumDeltaTime_ = seconds; }
    // Time at the start of this frame (or of this fixed step, inside one).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Most fixed steps one frame may run, so a slow frame cannot snowball.
    int maxFixedStepsPerFrame = 8;

  private:
    double realDelta_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double fixedDeltaTime_ = 0.02;
    double timeScale_ = 1.0;
    double maximumDeltaTime_ = 1.0 / 3.0;
    double accumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    int stepsThisFrame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
