#pragma once
// One-shot delayed tasks in game time, hosted by a component of the caller's choice.
// The task belongs to its host: deactivating or destroying the host before the delay ends
// cancels it for good, and while the time scale is 0 the wait stands still.

#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace game {

class Timer {
  public:
    using Task = std::function<void()>;

    // Runs `task` once after `delay` seconds of game time, never inside this call (at the
    // earliest on the next frame). Returns the hosting sequence, which the host may stop.
    static engine::CoroutineHandle Schedule(engine::Behaviour& host, float delay, Task task);

    // The host of the most recently scheduled task.
    static engine::Ref<engine::Behaviour> behaviour;
};

}  // namespace game
