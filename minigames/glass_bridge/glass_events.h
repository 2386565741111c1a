#pragma once
// The glass game's events. Each event keeps its listeners in the order they were added, one per
// listening key (a component adding the same handler twice keeps one), and runs them
// synchronously. A listener added while the event runs first hears the next raise; one removed
// while it runs is skipped from then on. The hub clears every event when it goes, so a replay
// of the scene starts with none.

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {
class Transform;
}

namespace GlassGame3 {

template <typename... Args>
class GlassEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // False (and nothing added) when `key` already listens.
    bool Add(const void* key, Listener listener) {
        for (const Entry& e : listeners_)
            if (e.key == key && e.call) return false;
        for (const Entry& e : pending_)
            if (e.key == key) return false;
        (raising_ > 0 ? pending_ : listeners_).push_back({key, std::move(listener)});
        return true;
    }
    void Remove(const void* key) {
        for (Entry& e : listeners_)
            if (e.key == key) e.call = nullptr;
        std::erase_if(pending_, [key](const Entry& e) { return e.key == key; });
        Compact();
    }
    void Raise(Args... args) {
        ++raising_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (listeners_[i].call) listeners_[i].call(args...);
        }
        --raising_;
        Compact();
    }
    void Clear() {
        if (raising_ > 0) {
            for (Entry& e : listeners_)
                e.call = nullptr;
        } else {
            listeners_.clear();
        }
        pending_.clear();
    }
    std::size_t count() const {
        std::size_t n = pending_.size();
        for (const Entry& e : listeners_)
            n += e.call ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        const void* key;
        Listener call;
    };
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(listeners_, [](const Entry& e) { return !e.call; });
        for (Entry& e : pending_)
            listeners_.push_back(std::move(e));
        pending_.clear();
    }
    std::vector<Entry> listeners_;
    std::vector<Entry> pending_;
    int raising_ = 0;
};

// The twelve events of the glass game, shared by every scene that plays it.
struct GlassEvents {
    GlassEvent<> OnGlassGameStart;
    GlassEvent<engine::Transform*> OnGlassBroke;  // the broken pane (or the fall zone)
    GlassEvent<> OnGoal;
    GlassEvent<> OnPlayerFall;
    GlassEvent<> OnOverLimitTimeStay;
    GlassEvent<> OnGameOver;
    GlassEvent<> OnPlayerReviveComplete;
    GlassEvent<> OnTriggerLight;
    GlassEvent<> On1stTouch;
    GlassEvent<> OnDragJoy;
    GlassEvent<> On10secLeft;
    GlassEvent<> OnSettingClose;

    void ClearAll() {
        OnGlassGameStart.Clear();
        OnGlassBroke.Clear();
        OnGoal.Clear();
        OnPlayerFall.Clear();
        OnOverLimitTimeStay.Clear();
        OnGameOver.Clear();
        OnPlayerReviveComplete.Clear();
        OnTriggerLight.Clear();
        On1stTouch.Clear();
        OnDragJoy.Clear();
        On10secLeft.Clear();
        OnSettingClose.Clear();
    }
    std::size_t ListenerCount() const {
        return OnGlassGameStart.count() + OnGlassBroke.count() + OnGoal.count() +
               OnPlayerFall.count() + OnOverLimitTimeStay.count() + OnGameOver.count() +
               OnPlayerReviveComplete.count() + OnTriggerLight.count() + On1stTouch.count() +
               OnDragJoy.count() + On10secLeft.count() + OnSettingClose.count();
    }
};

// The process-wide events.
inline GlassEvents& Events() {
    static GlassEvents events;
    return events;
}

}  // namespace GlassGame3
