/*
 * Runs a task once after a delay as a coroutine on the given host, and remembers the latest host.
 */
#include "common/timer.h"

#include "platform/core/log.h"

namespace game {

engine::Ref<engine::Behaviour> Timer::behaviour;

namespace {
// Parameters are taken by value so the coroutine still owns the task after Schedule returns.
engine::Routine RunAfter(float delay, Timer::Task task) {
    co_await engine::WaitForSeconds{delay};
    if (task) task();
}
}  // namespace

engine::CoroutineHandle Timer::Schedule(engine::Behaviour& host, float delay, Task task) {
    behaviour = engine::Ref<engine::Behaviour>(host);
    return host.StartCoroutine(RunAfter(delay, std::move(task)));
}

}  // namespace game
