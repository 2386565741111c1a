/*
 * Hands out ids that can be checked after their object is gone. An id pairs a slot index with the
 * slot's generation; unregistering raises the generation and frees the slot for reuse, so Resolve
 * returns null for old ids.
 */
#include "platform/core/object.h"

namespace engine {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty so that {0,0} is never live
    return slots;
}

std::vector<std::uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

ObjectId ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& slot = slots[id.index];
    // A stale id, or a second call with the same id, stops here, so a slot is not freed twice.
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    // Generation 0 is skipped when the counter wraps round.
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(id.index);
}

Object* ObjectRegistry::Resolve(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() {
    // Slot 0 is never handed out, hence the -1: 5 slots with 1 free means 3 live objects.
    return Slots().size() - 1 - FreeSlots().size();
}

}  // namespace engine
