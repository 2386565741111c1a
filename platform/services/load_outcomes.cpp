#include "platform/services/load_outcomes.h"

namespace engine {

std::optional<AdError> LoadOutcomes::Next(const ServiceSettings& settings,
                                          ScriptedAdBehaviour& script) {
    const int index = loadsDecided_++;
    if (auto forced = script.TakeLoadOutcome()) return *forced;
    if (!settings.device.networkReachable) {
        return AdError{AdErrorCode::NoNetwork, "The network is not reachable"};
    }
    if (index < settings.ads.failFirstLoads) {
        return AdError{AdErrorCode::NetworkError, "Injected load failure"};
    }
    // Always draw, so the sequence of outcomes does not depend on the rate being 0 or 1.
    const double draw = NextUnit();
    if (draw >= settings.ads.fillRate) return AdError{AdErrorCode::NoFill, "No fill"};
    return std::nullopt;
}

double LoadOutcomes::NextUnit() {
    // splitmix64: tiny, fast and the same on every standard library.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace engine
