/*
 * Turns real frame deltas into scaled game time and fixed steps. BeginFrame fills an accumulator,
 * which TryBeginFixedStep drains one step per call until it returns false.
 */
#include "platform/core/clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(double realDelta) {
    realDelta_ = realDelta;
    realDelta = std::max(0.0, realDelta);
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    // The cap comes before the scale: a 1 s frame at scale 0.5 adds about 0.167 s.
    deltaTime_ = std::min(realDelta, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    stepsThisFrame_ = 0;
    inFixedStep_ = false;
}

bool Clock::TryBeginFixedStep() {
    // A small tolerance so that 0.02 s of float-summed frame time still yields its step.
    constexpr double kEpsilon = 1e-9;
    // With 0.05 s gathered and a 0.02 s step, two calls succeed and 0.01 s carries over.
    if (timeScale_ <= 0.0 || accumulator_ + kEpsilon < fixedDeltaTime_ ||
        stepsThisFrame_ >= maxFixedStepsPerFrame) {
        if (stepsThisFrame_ >= maxFixedStepsPerFrame) accumulator_ = 0.0;  // drop the backlog
        inFixedStep_ = false;
        return false;
    }
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepCount_;
    ++stepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

void Clock::SetFixedDeltaTime(double seconds) {
    fixedDeltaTime_ = std::max(1e-4, seconds);
}

void Clock::SetTimeScale(double scale) {
    timeScale_ = std::max(0.0, scale);
}

}  // namespace engine
