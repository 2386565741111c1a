/*
 * Tweens live as pooled records addressed by slot index plus generation, so a handle to a finished
 * tween resolves to null instead of to whatever reuses its slot. Create takes a slot and lists it
 * in active_, and Tick steps the listed records. Kill only marks a record and queues it in
 * graveyard_; Sweep later drops it from active_ and frees the slot. Callbacks may create or kill
 * tweens while a loop runs, so such loops go by index up to a size read beforehand. Records with a
 * parent are left to their sequence and skipped by the global operations.
 */
#include "platform/anim/tween_manager.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Lets a handle find its manager by serial. A destroyed manager takes itself off the list, so its
// old handles resolve to null instead of following a dangling pointer.
std::vector<TweenManager*>& LiveManagers() {
    static std::vector<TweenManager*> managers;
    return managers;
}

std::uint32_t NextSerial() {
    static std::uint32_t serial = 0;
    return ++serial;
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(&engine), serial_(NextSerial()) {
    LiveManagers().push_back(this);
    // The hook captures `this`, so it must be removed before the manager goes away; the destructor
    // does that through hook_.
    hook_ = engine.AddHook(FramePhase::AfterUpdate, [this] {
        Clock& clock = engine_->clock();
        Tick(clock.deltaTime(), clock.unscaledDeltaTime());
    });
}

TweenManager::~TweenManager() {
    // No callbacks run here: the objects they would touch are already gone at engine shutdown.
    engine_->RemoveHook(hook_);
    auto& managers = LiveManagers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

TweenManager& TweenManager::Install(Engine& engine) {
    if (auto* existing = engine.Get<TweenManager>()) return *existing;
    return engine.Emplace<TweenManager>(engine);
}

TweenManager& TweenManager::Current() {
    return Install(Engine::Current());
}

TweenManager* TweenManager::FromSerial(std::uint32_t serial) {
    for (TweenManager* m : LiveManagers()) {
        if (m->serial_ == serial) return m;
    }
    return nullptr;
}

TweenRecord* TweenManager::ResolveAnywhere(TweenHandle handle) {
    TweenManager* m = FromSerial(handle.manager);
    return m ? m->Resolve(handle) : nullptr;
}

TweenRecord* TweenManager::Resolve(TweenHandle handle) {
    // Slot numbers repeat between managers, so a handle from another one could otherwise match an
    // unrelated record here.
    if (handle.manager != serial_) return nullptr;
    return RecordAt(handle.index, handle.generation);
}

TweenRecord* TweenManager::RecordAt(std::uint32_t index, std::uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    TweenRecord& r = *records_[index];
    // A killed record stays live until the sweep, so both flags are checked. The generation
    // rejects handles to an earlier use of the slot.
    return (r.live && !r.killed && r.generation == generation) ? &r : nullptr;
}

void TweenManager::Reserve(std::size_t tweens) {
    records_.reserve(tweens);
    free_.reserve(tweens);
    active_.reserve(tweens);
    graveyard_.reserve(tweens);
    while (records_.size() < tweens) {
        const auto index = static_cast<std::uint32_t>(records_.size());
        records_.push_back(std::make_unique<TweenRecord>());
        records_.back()->index = index;
        // Create takes slots from the back, hence the descending sort below: Reserve(3) on an
        // empty pool leaves 2, 1, 0, and the first Create gets slot 0.
        free_.push_back(index);
    }
    // Hand out low slots first.
    std::sort(free_.begin(), free_.end(), std::greater<>());
}

TweenHandle TweenManager::Create(TweenProperty property) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.push_back(std::make_unique<TweenRecord>());
    }
    TweenRecord& r = *records_[index];
    // Fresh settings, but keep the generation and the storage of the vectors for reuse.
    const std::uint32_t generation = r.generation;
    auto items = std::move(r.items);
    auto path = std::move(r.path);
    items.clear();
    path.Clear();
    // Also clears killed and parent left by the last use. The generation must survive: if a handle
    // holds 1 and Kill raised the slot to 2, going back to 1 would bring that old handle to life
    // again.
    r = TweenRecord{};
    r.generation = generation;
    r.index = index;
    r.items = std::move(items);
    r.path = std::move(path);
    r.live = true;
    r.property = property;
    r.ease = property == TweenProperty::Sequence ? Ease::Linear : defaultEase;
    r.loopType = defaultLoopType;
    r.autoKill = defaultAutoKill;
    r.ignoreTimeScale = defaultIgnoreTimeScale;
    active_.push_back(index);
    ++liveCount_;
    return TweenHandle{serial_, index, generation};
}

// Drops callbacks, accessors and the curve now, so whatever they hold is let go when the slot is
// freed and not when it is next used. Clearing items keeps their capacity.
void TweenManager::Release(std::uint32_t index) {
    TweenRecord& r = *records_[index];
    r.live = false;
    r.access = std::monostate{};
    r.curve.reset();
    r.items.clear();
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onStepComplete = nullptr;
    r.onComplete = nullptr;
    r.onRewind = nullptr;
    r.onKill = nullptr;
    r.transform = nullptr;
    r.target = nullptr;
    free_.push_back(index);
}

// Takes indices out of active_ before freeing the slots. In the other order a reused slot could be
// listed twice and tick twice a frame. Tweens that joined a sequence also leave active_ here, but
// keep their record.
void TweenManager::Sweep() {
    std::erase_if(active_, [&](std::uint32_t index) {
        const TweenRecord& r = *records_[index];
        return r.killed || r.parent != kNoTween;
    });
    for (std::uint32_t index : graveyard_)
        Release(index);
    graveyard_.clear();
}

void TweenManager::Tick(float scaledDelta, float unscaledDelta) {
    if (ticking_) return;  // a callback that ticks the manager again would re-enter
    ticking_ = true;
    Sweep();
    // Tweens made by callbacks during this tick are appended and start ticking next frame.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = *records_[active_[i]];
        if (r.killed || r.parent != kNoTween) continue;
        // A tween without a link is not checked. With a dead link it is killed without completing,
        // so nothing jumps to an end value on an object that is gone; onKill still runs.
        if (r.link && !ObjectRegistry::IsAlive(r.link)) {
            Kill(r, false);
            continue;
        }
        // The reference stays valid if a callback creates tweens, because records_ holds pointers
        // and growing it does not move the records.
        TickRecord(r, r.ignoreTimeScale ? unscaledDelta : scaledDelta);
    }
    Sweep();
    ticking_ = false;
}

// --- control of one record

void TweenManager::Startup(TweenRecord& r) {
    if (r.started || r.killed) return;
    if (r.link && !ObjectRegistry::IsAlive(r.link)) {
        Kill(r, false);
        return;
    }
    // Set before onStart runs, so a callback that leads back here returns at once and does not
    // start the tween twice.
    r.started = true;
    r.loop = 0;
    r.position = 0.0f;
    r.timelineTime = -1.0f;
    r.timelineLoop = 0;
    CaptureStart(r);
    if (r.onStart) r.onStart();
}

void TweenManager::Play(TweenRecord& r) {
    // A complete tween has nothing left to play forward, but may still run backwards.
    if (r.complete && !r.backwards) return;
    r.playing = true;
}

// Ends a tween once; a second call, even from its own onKill, does nothing. With `complete` it is
// finished first, except when it loops endlessly and so has no end to jump to.
void TweenManager::Kill(TweenRecord& r, bool complete) {
    if (r.killed || !r.live) return;
    if (complete && !r.complete && r.loops >= 0) {
        Complete(r);
        // Completing may already have killed the record. Going on would lower liveCount_ twice and
        // queue the slot twice in graveyard_.
        if (r.killed) return;
    }
    r.killed = true;
    // From here on every handle to this tween is stale, even though the slot is not yet free.
    ++r.generation;
    --liveCount_;
    graveyard_.push_back(r.index);
    for (const SequenceItem& item : r.items) {
        if (item.index == kNoTween) continue;
        // The generation check spares a new tween that has taken the slot of a member that died
        // earlier.
        if (TweenRecord* child = RecordAt(item.index, item.generation)) Kill(*child, false);
    }
    if (r.onKill) {
        // Moved to a local so the function outlives its own call even if the record is cleared
        // meanwhile. It runs last, when the tween no longer resolves.
        const TweenCallback onKill = std::move(r.onKill);
        r.onKill = nullptr;
        onKill();
    }
}

// --- global operations

int TweenManager::KillTweensOf(const void* target, bool complete) {
    int count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = *records_[active_[i]];
        if (r.killed || r.parent != kNoTween || r.target != target) continue;
        Kill(r, complete);
        ++count;
    }
    return count;
}

int TweenManager::KillById(TweenId id, bool complete) {
    int count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = *records_[active_[i]];
        // id defaults to 0, so without hasId a call with id 0 would kill every tween that was
        // never given one.
        if (r.killed || r.parent != kNoTween || !r.hasId || r.id != id) continue;
        Kill(r, complete);
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = *records_[active_[i]];
        if (r.killed || r.parent != kNoTween) continue;
        Kill(r, complete);
        ++count;
    }
    return count;
}

int TweenManager::PauseAll() {
    int count = 0;
    for (std::uint32_t index : active_) {
        TweenRecord& r = *records_[index];
        if (r.killed || r.parent != kNoTween || !r.playing) continue;
        r.playing = false;
        ++count;
    }
    return count;
}

int TweenManager::PlayAll() {
    int count = 0;
    for (std::uint32_t index : active_) {
        TweenRecord& r = *records_[index];
        if (r.killed || r.parent != kNoTween || r.playing) continue;
        Play(r);
        // Play refuses tweens that are complete and run forward, so only those that really resumed
        // are counted.
        count += r.playing ? 1 : 0;
    }
    return count;
}

int TweenManager::CompleteAll() {
    int count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRecord& r = *records_[active_[i]];
        if (r.killed || r.parent != kNoTween || r.complete || r.loops < 0) continue;
        Complete(r);
        ++count;
    }
    return count;
}

int TweenManager::TweensOf(const void* target) const {
    int count = 0;
    for (std::uint32_t index : active_) {
        const TweenRecord& r = *records_[index];
        if (!r.killed && r.parent == kNoTween && r.target == target) ++count;
    }
    return count;
}

int TweenManager::PlayingCount() const {
    int count = 0;
    for (std::uint32_t index : active_) {
        const TweenRecord& r = *records_[index];
        if (!r.killed && r.parent == kNoTween && r.playing) ++count;
    }
    return count;
}

int TweenManager::ActiveCount() const {
    // Kill lowers this count at once, while active_ may still list killed records until the next
    // sweep.
    return liveCount_;
}

// --- sequence building

void TweenManager::AddToSequence(TweenRecord& sequence, float at, TweenHandle childHandle,
                                 bool front) {
    TweenRecord* child = Resolve(childHandle);
    if (child == nullptr) {
        Log::Warning("Sequence: the tween to add is dead; nothing is added");
        return;
    }
    if (child == &sequence || child->parent != kNoTween) {
        Log::Warning("Sequence: a tween can be in one sequence only, and not in itself");
        return;
    }
    if (sequence.started) {
        Log::Warning("Sequence: items cannot be added once the sequence has started");
        return;
    }
    // An endless child has infinite FullDuration, which would make the sequence's duration
    // infinite too.
    if (child->loops < 0) {
        Log::Warning("Sequence: a tween with endless loops runs its loop once inside a sequence");
        child->loops = 1;
    }
    // From now on Tick skips the child, and the next sweep takes it out of active_.
    child->parent = sequence.index;
    SequenceItem item;
    item.at = std::max(at, 0.0f);
    // With delay 0.5, duration 1 and 3 loops the length is 3.5; placed at 2, it stretches the
    // sequence to at least 5.5.
    item.length = child->delay + child->FullDuration();
    item.index = child->index;
    item.generation = child->generation;
    // Items stay sorted by start time, and equal times keep the order in which they were added.
    // `front` skips the search, so its time must not be later than the first item's.
    auto where = front ? sequence.items.begin()
                       : std::upper_bound(sequence.items.begin(), sequence.items.end(), item.at,
                                          [](float t, const SequenceItem& i) { return t < i.at; });
    sequence.items.insert(where, std::move(item));
    sequence.duration = std::max(sequence.duration, at + child->delay + child->FullDuration());
    sequence.lastItemAt = at;
}

void TweenManager::AddCallbackToSequence(TweenRecord& sequence, float at, TweenCallback callback) {
    if (sequence.started) {
        Log::Warning("Sequence: items cannot be added once the sequence has started");
        return;
    }
    // The index stays kNoTween, which marks the item as a callback. lastItemAt is left alone, so a
    // tween joined afterwards still lines up with the last tween.
    SequenceItem item;
    item.at = std::max(at, 0.0f);
    item.callback = std::move(callback);
    auto where = std::upper_bound(sequence.items.begin(), sequence.items.end(), item.at,
                                  [](float t, const SequenceItem& i) { return t < i.at; });
    sequence.items.insert(where, std::move(item));
    sequence.duration = std::max(sequence.duration, at);
}

void TweenManager::ShiftSequence(TweenRecord& sequence, float seconds) {
    // Makes room at the start: items at 0 and 1 shifted by 0.5 move to 0.5 and 1.5, and a duration
    // of 2 becomes 2.5.
    if (sequence.started || seconds <= 0.0f) return;
    for (SequenceItem& item : sequence.items)
        item.at += seconds;
    sequence.duration += seconds;
    sequence.lastItemAt += seconds;
}

// --- free functions on the current engine's manager

int KillTweensOf(const void* target, bool complete) {
    return TweenManager::Current().KillTweensOf(target, complete);
}

int KillTweensOf(const GameObject& object, bool complete) {
    TweenManager& m = TweenManager::Current();
    // A tween has one target, so the two counts cannot overlap.
    return m.KillTweensOf(&object, complete) + m.KillTweensOf(&object.transform(), complete);
}

int TweensOf(const void* target) {
    return TweenManager::Current().TweensOf(target);
}

int TweensOf(const GameObject& object) {
    const TweenManager& m = TweenManager::Current();
    return m.TweensOf(&object) + m.TweensOf(&object.transform());
}

int KillAllTweens(bool complete) {
    return TweenManager::Current().KillAll(complete);
}
int PauseAllTweens() {
    return TweenManager::Current().PauseAll();
}
int PlayAllTweens() {
    return TweenManager::Current().PlayAll();
}
int CompleteAllTweens() {
    return TweenManager::Current().CompleteAll();
}

}  // namespace engine
