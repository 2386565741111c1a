#pragma once
// The live (enabled, active) components of one type, kept in a flat list so the renderer visits
// them without searching the scene. Components add themselves in OnEnable and leave in
// OnDisable; removal is O(1) (the last entry moves into the gap) unless order is kept.

#include <vector>

namespace engine {

template <typename T>
class ComponentRegistry {
  public:
    struct Entry {
        T* item;
        int* slot;
    };

    static void Add(T& item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(Entries().size());
        Entries().push_back({&item, &slot});
    }

    // `keepOrder` shifts the later entries down instead (for lists whose order means something,
    // such as "the first camera").
    static void Remove(int& slot, bool keepOrder = false) {
        auto& entries = Entries();
        if (slot < 0 || slot >= static_cast<int>(entries.size())) return;
        const auto index = static_cast<std::size_t>(slot);
        if (keepOrder) {
            entries.erase(entries.begin() + slot);
            for (std::size_t i = index; i < entries.size(); ++i)
                *entries[i].slot = static_cast<int>(i);
        } else {
            entries[index] = entries.back();
            *entries[index].slot = slot;
            entries.pop_back();
        }
        slot = -1;
    }

    static const std::vector<Entry>& All() { return Entries(); }

  private:
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace engine
