#include "common/yielders.h"

#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>

namespace game {
namespace {

struct Cache {
    Cache() { byBits.reserve(100); }
    // Keyed by the exact bit pattern of the float, so 0.1f and a near neighbour stay apart.
    std::unordered_map<std::uint32_t, engine::WaitForSeconds> byBits;
    std::array<engine::WaitForSeconds, 64> overflow{};
    std::size_t nextOverflow = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

const engine::WaitForSeconds& Yielders::Get(float seconds) {
    Cache& cache = TheCache();
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(seconds);
    if (const auto it = cache.byBits.find(bits); it != cache.byBits.end()) return it->second;
    if (cache.byBits.size() < kMaxCached) {
        return cache.byBits.emplace(bits, engine::WaitForSeconds{seconds}).first->second;
    }
    // A wait copies its duration when awaited, so reusing these slots is safe.
    engine::WaitForSeconds& slot = cache.overflow[cache.nextOverflow];
    cache.nextOverflow = (cache.nextOverflow + 1) % cache.overflow.size();
    slot.seconds = seconds;
    return slot;
}

const engine::WaitForEndOfFrame& Yielders::EndOfFrame() {
    static const engine::WaitForEndOfFrame wait;
    return wait;
}

const engine::WaitForFixedUpdate& Yielders::FixedUpdate() {
    static const engine::WaitForFixedUpdate wait;
    return wait;
}

std::size_t Yielders::CachedCount() {
    return TheCache().byBits.size();
}

}  // namespace game
