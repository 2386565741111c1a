/*
 * Holds posted calls until their time comes, then runs the due ones by time and posting order.
 * Deliver splits pending_ in one pass, moving due entries to ready_ and closing the gaps they
 * leave, then sorts and runs ready_.
 */
#include "platform/services/callback_queue.h"

#include <algorithm>

namespace engine {
namespace {
// Frame times are sums of float-ish steps; a due time a hair past "now" still counts as come.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void CallbackQueue::Post(double dueTime, std::function<void()> call) {
    pending_.push_back(Entry{dueTime, nextOrder_++, std::move(call)});
}

void CallbackQueue::Deliver(double now) {
    if (delivering_ || pending_.empty()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].due <= now + kTimeTolerance) {
            ready_.push_back(std::move(pending_[i]));
        } else {
            if (kept != i) pending_[kept] = std::move(pending_[i]);
            ++kept;
        }
    }
    pending_.resize(kept);
    if (ready_.empty()) return;
    std::sort(ready_.begin(), ready_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    delivering_ = true;
    // Post adds to pending_, so a call that posts again cannot disturb this loop.
    for (Entry& entry : ready_) {
        if (entry.call) entry.call();
    }
    delivering_ = false;
    ready_.clear();
}

void CallbackQueue::Clear() {
    pending_.clear();
    // During a delivery ready_ is being walked, so calls already picked still run.
    if (!delivering_) ready_.clear();
}

}  // namespace engine
