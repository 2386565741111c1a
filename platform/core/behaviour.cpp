/*
 * Links a component to the rest of the engine: queries go to the owning object, enable changes to
 * the world, and coroutine calls to the engine's scheduler. The forwarding calls dereference
 * owner_, so the component must be attached first.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

Behaviour::~Behaviour() = default;

Transform& Behaviour::transform() const {
    return owner_->transform();
}
World& Behaviour::world() const {
    return owner_->world();
}
const std::string& Behaviour::name() const {
    return owner_->name();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->activeInHierarchy() && !destroyQueued_;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake, or while the object is inactive, only the flag changes.
    if (owner_ == nullptr || !awoken_ || !owner_->activeInHierarchy()) return;
    if (value) {
        world().EnableBehaviour(*this);
    } else {
        world().DisableBehaviour(*this);
    }
}

CoroutineHandle Behaviour::StartCoroutine(Routine routine) {
    return world().engine().coroutines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    world().engine().coroutines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    // With no live coroutines this returns without touching the owner.
    if (liveCoroutines_ > 0) world().engine().coroutines().StopAll(*this);
}

}  // namespace engine
