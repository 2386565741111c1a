#pragma once
// Test control of a stand-in ad service: outcomes queued here win over the settings, one per
// load or show, in the order they were queued. What the user does with an ad that is on screen
// (click, close early, watch to the end) is asked of the service itself, as the overlay does.

#include <deque>
#include <optional>

#include "platform/services/ad_types.h"

namespace engine {

class ScriptedAdBehaviour {
  public:
    void FailNextLoad(AdError error) { loads_.push_back(std::move(error)); }
    void NoFillNextLoad() { FailNextLoad({AdErrorCode::NoFill, "No fill"}); }
    // The next load finds an ad whatever the fill rate, reachability or injected failures say.
    void SucceedNextLoad() { loads_.push_back(std::nullopt); }
    void FailNextShow(AdError error) { shows_.push_back(std::move(error)); }
    void Clear() {
        loads_.clear();
        shows_.clear();
    }

    // --- read by the services: the forced outcome of this load (nullopt inside = success), or
    // nothing when no outcome is queued.
    std::optional<std::optional<AdError>> TakeLoadOutcome() {
        if (loads_.empty()) return std::nullopt;
        std::optional<AdError> outcome = std::move(loads_.front());
        loads_.pop_front();
        return outcome;
    }
    std::optional<AdError> TakeShowFailure() {
        if (shows_.empty()) return std::nullopt;
        AdError error = std::move(shows_.front());
        shows_.pop_front();
        return error;
    }

  private:
    std::deque<std::optional<AdError>> loads_;
    std::deque<AdError> shows_;
};

}  // namespace engine
