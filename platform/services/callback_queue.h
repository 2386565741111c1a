#pragma once
// Callbacks waiting for their time, delivered on the main thread from the frame loop.
//
// The stand-in SDKs never call game code from inside the call that asked for something: every
// answer is posted here with the real time at which it is due, and the owning service delivers
// it from its frame hook. A call posted while callbacks are being delivered waits for the next
// delivery, so a callback that asks again is never answered inside itself either.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class CallbackQueue {
  public:
    // Runs `call` at the first delivery at or after real time `dueTime`.
    void Post(double dueTime, std::function<void()> call);
    // Runs every call whose time has come, earliest first, equal times in posting order.
    void Deliver(double now);
    void Clear();

    std::size_t PendingCount() const { return pending_.size(); }
    bool IsDelivering() const { return delivering_; }

  private:
    struct Entry {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> call;
    };

    std::vector<Entry> pending_;
    std::vector<Entry> ready_;  // kept between deliveries so a steady frame allocates nothing
    std::uint64_t nextOrder_ = 0;
    bool delivering_ = false;
};

}  // namespace engine
