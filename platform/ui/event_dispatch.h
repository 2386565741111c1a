#pragma once
// Finding and calling pointer-event handlers on objects.

#include "platform/core/game_object.h"

namespace engine {

// The nearest object from `start` up with an enabled component implementing I, or null.
template <typename I>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o != nullptr;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<I*>(c.get()) != nullptr && c->isActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}

// Calls `call(handler)` on every enabled component of `target` implementing I. Stops if a
// handler frees the object.
template <typename I, typename Call>
void SendToHandlers(GameObject* target, Call&& call) {
    if (target == nullptr) return;
    const Ref<GameObject> alive(target);
    for (std::size_t i = 0; alive && i < target->components().size(); ++i) {
        Behaviour* c = target->components()[i].get();
        I* handler = dynamic_cast<I*>(c);
        if (handler == nullptr || !c->isActiveAndEnabled()) continue;
        call(*handler);
    }
}

}  // namespace engine
