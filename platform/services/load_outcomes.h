#pragma once
// Decides whether one ad load finds an ad: a scripted outcome first, then reachability, then the
// injected "fail the first N loads", then a draw against the fill rate. The draws come from a
// generator of our own seeded by the settings, so a run repeats exactly and never disturbs the
// game's random numbers.

#include <cstdint>
#include <optional>

#include "platform/services/ad_types.h"
#include "platform/services/scripted_ad_behaviour.h"
#include "platform/services/service_settings.h"

namespace engine {

class LoadOutcomes {
  public:
    explicit LoadOutcomes(std::uint64_t seed) : state_(seed) {}

    // The error this load ends with, or nothing when it fills.
    std::optional<AdError> Next(const ServiceSettings& settings, ScriptedAdBehaviour& script);

    int LoadsDecided() const { return loadsDecided_; }

  private:
    double NextUnit();  // uniform in [0, 1)

    std::uint64_t state_;
    int loadsDecided_ = 0;
};

}  // namespace engine
