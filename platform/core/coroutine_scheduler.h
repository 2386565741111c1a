#pragma once
// Runs the timed sequences of every component: starts them, resumes them when their wait ends and
// ends them with their host. Steady-state resumption allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace engine {

class Behaviour;
class Clock;

class CoroutineScheduler {
  public:
    explicit CoroutineScheduler(const Clock& clock) : clock_(&clock) {}
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the routine up to its first wait; returns a handle that stays valid until it ends.
    CoroutineHandle Start(Behaviour& host, Routine routine);
    void Stop(CoroutineHandle handle);
    void StopAll(const Behaviour& host);
    void StopEverything();
    bool IsRunning(CoroutineHandle handle) const;
    std::size_t RunningCount() const { return liveCount_; }

    // Frame passes, called by the engine.
    void ResumeAfterFixedStep();
    void ResumeAfterUpdate();
    void ResumeAtEndOfFrame();

    // Used by the awaitables.
    void BeginWait(Routine::Handle h, WaitKind kind, double duration,
                   const std::function<bool()>* predicate);
    bool StartChild(Routine::Handle parent, Routine::Handle child);
    void WaitFor(Routine::Handle waiter, CoroutineHandle target);

  private:
    struct Entry {
        Routine::Handle handle{};
        Behaviour* host = nullptr;
        ObjectId hostId{};
        std::uint32_t generation = 1;
        CoroutineHandle waiter{};  // a parent waiting for this one to end
        bool live = false;
        bool running = false;
        bool killed = false;
    };

    CoroutineHandle Adopt(Behaviour& host, Routine::Handle handle);
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void Kill(std::uint32_t slot);
    bool IsReady(const WaitState& wait) const;
    template <typename Predicate>
    void ResumePass(Predicate ready);
    void Compact();

    const Clock* clock_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<CoroutineHandle> order_;  // live routines in start order
    std::size_t liveCount_ = 0;
    bool orderDirty_ = false;
};

}  // namespace engine
