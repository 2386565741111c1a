/*
 * Runs coroutines in reusable slots. A started routine runs at once to its first wait, which the
 * awaiter records in the routine's promise; the passes after update, after a fixed step and at the
 * end of the frame read that record and resume whoever is ready. When a routine ends, its slot's
 * generation moves on, so old handles stop matching, and a parent waiting for it is resumed.
 * Resuming can start or end other routines, so entries_ and order_ may change under any caller.
 */
#include "platform/core/coroutine_scheduler.h"

#include "platform/core/behaviour.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the current exception to reach its message. Nothing escapes, so the routine
        // goes on to its final suspend point and Resume finishes it as if it had returned.
        throw;
    } catch (const std::exception& e) {
        Log::Error("A timed sequence threw and was ended: {}", e.what());
    } catch (...) {
        Log::Error("A timed sequence threw and was ended");
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    return Engine::Current().coroutines().StartChild(parent, child);
}

void WaitForRoutine::await_suspend(Routine::Handle h) const {
    Engine::Current().coroutines().WaitFor(h, target);
}

namespace detail {
void BeginWait(Routine::Handle h, WaitKind kind, double duration,
               const std::function<bool()>* predicate) {
    Engine::Current().coroutines().BeginWait(h, kind, duration, predicate);
}
bool IsCoroutineLive(CoroutineHandle handle) {
    return Engine::Current().coroutines().IsRunning(handle);
}
}  // namespace detail

CoroutineScheduler::~CoroutineScheduler() {
    StopEverything();
}

// Takes over the suspended frame and registers it in a slot without running it. From here on
// Finish destroys the frame.
CoroutineHandle CoroutineScheduler::Adopt(Behaviour& host, Routine::Handle handle) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.handle = handle;
    e.host = &host;
    e.hostId = host.Id();
    e.live = true;
    e.running = false;
    e.killed = false;
    e.waiter = {};
    // Finish moved the generation on when the slot was last freed, so an old handle {3, 1} does
    // not match the slot's new routine {3, 2}.
    const CoroutineHandle id{slot, e.generation};
    handle.promise().host = &host;
    handle.promise().self = id;
    handle.promise().wait = {};
    order_.push_back(id);
    ++liveCount_;
    ++host.liveCoroutines_;
    return id;
}

CoroutineHandle CoroutineScheduler::Start(Behaviour& host, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!host.gameObject().activeInHierarchy()) {
        Log::Error("Coroutine could not be started on '{}': the object is inactive", host.name());
        // Release took the frame away from the Routine, so it has to be destroyed by hand.
        handle.destroy();
        return {};
    }
    const CoroutineHandle id = Adopt(host, handle);
    Resume(id.slot);
    // A routine that ended before its first wait yields the empty handle.
    return IsRunning(id) ? id : CoroutineHandle{};
}

bool CoroutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
    Behaviour* host = parent.promise().host;
    const CoroutineHandle parentId = parent.promise().self;
    const CoroutineHandle id = Adopt(*host, child);
    // The parent is still marked running at this point, so Finish will not resume it if the child
    // ends at once; the false return below lets it go on instead.
    entries_[id.slot].waiter = parentId;
    parent.promise().wait = {WaitKind::Child,          0.0,     clock_->frameCount(),
                             clock_->fixedStepCount(), nullptr, id};
    Resume(id.slot);
    // If the child already ended, the parent carries on without suspending.
    if (!IsRunning(id)) {
        parent.promise().wait = {};
        return false;
    }
    return true;
}

void CoroutineScheduler::WaitFor(Routine::Handle waiter, CoroutineHandle target) {
    // No waiter is recorded on the target, so its end does not resume this routine directly; an
    // update pass finds through IsReady that the target no longer runs.
    waiter.promise().wait = {WaitKind::Child,          0.0,     clock_->frameCount(),
                             clock_->fixedStepCount(), nullptr, target};
}

void CoroutineScheduler::BeginWait(Routine::Handle h, WaitKind kind, double duration,
                                   const std::function<bool()>* predicate) {
    WaitState& w = h.promise().wait;
    w.kind = kind;
    w.sinceFrame = clock_->frameCount();
    w.sinceFixedStep = clock_->fixedStepCount();
    // The condition lives in the awaiter, which stays in the suspended frame for as long as the
    // wait lasts, so a pointer is enough.
    w.predicate = predicate;
    w.child = {};
    if (kind == WaitKind::Seconds) {
        w.until = clock_->time() + duration;
    } else if (kind == WaitKind::RealSeconds) {
        w.until = clock_->realtimeSinceStartup() + duration;
    } else {
        w.until = 0.0;
    }
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    if (!handle || handle.slot >= entries_.size()) return false;
    const Entry& e = entries_[handle.slot];
    // A killed routine counts as ended even while it is still executing and holding its slot.
    return e.live && !e.killed && e.generation == handle.generation;
}

void CoroutineScheduler::Resume(std::uint32_t slot) {
    Entry& e = entries_[slot];
    // Resuming a coroutine that is not suspended is undefined behaviour, so a running one is left
    // alone.
    if (!e.live || e.killed || e.running) return;
    if (!ObjectRegistry::IsAlive(e.hostId)) {
        Finish(slot);
        return;
    }
    e.running = true;
    Routine::Handle handle = e.handle;
    handle.resume();  // may start routines: `entries_` can grow, so no references across this
    Entry& after = entries_[slot];
    after.running = false;
    if (after.killed || handle.done()) Finish(slot);
}

void CoroutineScheduler::Finish(std::uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.live) return;
    e.live = false;
    Routine::Handle handle = e.handle;
    e.handle = {};
    const CoroutineHandle waiter = e.waiter;
    e.waiter = {};
    // The id is checked first because the host may already be destroyed, leaving e.host dangling.
    if (ObjectRegistry::IsAlive(e.hostId)) --e.host->liveCoroutines_;
    e.host = nullptr;
    // Generation 0 means no coroutine, so a counter that wraps skips it.
    if (++e.generation == 0) e.generation = 1;
    freeSlots_.push_back(slot);
    --liveCount_;
    orderDirty_ = true;
    // Destroying the frame runs the destructors of its locals, which may call back into the
    // scheduler. The slot is already released by now, and e is not used again.
    if (handle) handle.destroy();
    // A parent that waited for this child goes on at once.
    if (IsRunning(waiter)) {
        Entry& parent = entries_[waiter.slot];
        if (!parent.running && parent.handle.promise().wait.kind == WaitKind::Child) {
            parent.handle.promise().wait = {};
            Resume(waiter.slot);
        }
    }
}

void CoroutineScheduler::Kill(std::uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.live || e.killed) return;
    // A running coroutine cannot be destroyed from inside its own call, so it is only marked;
    // Resume finishes it once it suspends.
    e.killed = true;
    if (!e.running) Finish(slot);
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    if (IsRunning(handle)) Kill(handle.slot);
}

void CoroutineScheduler::StopAll(const Behaviour& host) {
    if (host.liveCoroutines_ <= 0) return;
    // Indexed, with the size read anew each round, because Kill can resume a waiting parent that
    // starts routines and grows entries_.
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& e = entries_[slot];
        if (e.live && !e.killed && e.host == &host) Kill(slot);
    }
}

void CoroutineScheduler::StopEverything() {
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        if (entries_[slot].live) Kill(slot);
    }
    Compact();
}

bool CoroutineScheduler::IsReady(const WaitState& w) const {
    // A wait begun in frame 7 is ready in frame 8 at the earliest, so even WaitForSeconds{0} gives
    // up the rest of its frame.
    const bool laterFrame = clock_->frameCount() > w.sinceFrame;
    switch (w.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return laterFrame;
        case WaitKind::Seconds:
            return laterFrame && clock_->time() >= w.until;
        case WaitKind::RealSeconds:
            return laterFrame && clock_->realtimeSinceStartup() >= w.until;
        case WaitKind::Until:
            return laterFrame && (*w.predicate)();
        case WaitKind::While:
            return laterFrame && !(*w.predicate)();
        case WaitKind::Child:
            // No later frame is needed here: the wait is over as soon as the child has ended.
            return !IsRunning(w.child);
        case WaitKind::EndOfFrame:
        case WaitKind::FixedStep:
            return false;  // resumed by their own passes
    }
    return false;
}

template <typename Predicate>
void CoroutineScheduler::ResumePass(Predicate ready) {
    // Routines started during the pass have already run to their first wait.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copied by value, since Resume can make order_ reallocate. Ended routines keep their
        // place until Compact, so the index stays right.
        const CoroutineHandle id = order_[i];
        if (!IsRunning(id)) continue;
        const Entry& e = entries_[id.slot];
        if (e.running) continue;
        if (!ready(e.handle.promise().wait)) continue;
        Resume(id.slot);
    }
    Compact();
}

void CoroutineScheduler::ResumeAfterUpdate() {
    ResumePass([this](const WaitState& w) {
        if (w.kind == WaitKind::Until || w.kind == WaitKind::While) {
            if (clock_->frameCount() <= w.sinceFrame) return false;
            try {
                return IsReady(w);
            } catch (...) {
                // A throwing condition counts as not met, so the pass still reaches the other
                // routines.
                Log::Error("A wait condition threw; the sequence waits on");
                return false;
            }
        }
        return IsReady(w);
    });
}

void CoroutineScheduler::ResumeAfterFixedStep() {
    ResumePass([this](const WaitState& w) {
        // A wait begun at step count 12 is released once the count reaches 13, not by the pass
        // that follows step 12.
        return w.kind == WaitKind::FixedStep && clock_->fixedStepCount() > w.sinceFixedStep;
    });
}

void CoroutineScheduler::ResumeAtEndOfFrame() {
    // Without a frame check, a wait begun earlier in this frame ends in the same frame.
    ResumePass([](const WaitState& w) { return w.kind == WaitKind::EndOfFrame; });
}

void CoroutineScheduler::Compact() {
    if (!orderDirty_) return;
    std::size_t out = 0;
    for (const CoroutineHandle id : order_) {
        // Packs the running handles to the front in their existing order. The write position never
        // passes the read position, so no unread handle is overwritten: A, ended B, C becomes A,
        // C.
        if (IsRunning(id)) order_[out++] = id;
    }
    order_.resize(out);
    orderDirty_ = false;
}

}  // namespace engine
