#pragma once
// Shared wait objects, so routines that wait the same number of seconds over and over reuse one
// object. The cache keeps at most kMaxCached distinct durations: beyond that (random waits),
// a value is served from a small rotating set instead of growing the cache for the whole run.

#include <cstddef>

#include "platform/core/coroutine.h"

namespace game {

class Yielders {
  public:
    static constexpr std::size_t kMaxCached = 256;

    // The shared wait object for exactly `seconds`.
    static const engine::WaitForSeconds& Get(float seconds);
    static const engine::WaitForEndOfFrame& EndOfFrame();
    static const engine::WaitForFixedUpdate& FixedUpdate();
    static std::size_t CachedCount();
};

}  // namespace game
