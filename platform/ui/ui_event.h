#pragma once
// A list of listeners that UI controls fire (onClick, onValueChanged). Listeners are added and
// removed at run time by id, also from inside a listener while the event is firing: one removed
// during a firing is not called after its removal, one added is called from the next firing on.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        const int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }

    // False when no listener has that id.
    bool RemoveListener(int id) {
        for (Entry& e : listeners_) {
            if (e.id == id && e.call) {
                e.call = nullptr;
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (Entry& e : listeners_)
            e.call = nullptr;
        Compact();
    }

    int listenerCount() const {
        return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(),
                                              [](const Entry& e) { return bool(e.call); }));
    }

    void Invoke(Args... args) {
        ++firing_;
        const std::size_t n = listeners_.size();  // listeners added now wait for the next firing
        for (std::size_t i = 0; i < n; ++i) {
            if (!listeners_[i].call) continue;
            Listener call = listeners_[i].call;  // a copy survives the listener removing itself
            call(args...);
        }
        --firing_;
        Compact();
    }

  private:
    struct Entry {
        int id;
        Listener call;
    };
    void Compact() {
        if (firing_ > 0) return;  // entries are only cleared while firing
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [](const Entry& e) { return !e.call; }),
                         listeners_.end());
    }

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int firing_ = 0;
};

}  // namespace engine
