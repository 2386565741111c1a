/*
 * Links an object to its world: attaching registers components there, and a change of the active
 * flag is passed down the transform tree, telling the world about each object whose effective
 * state changes.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Scene& GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent() != nullptr)
        t = t->parent();
    // Only the root's persistent_ flag counts; a child's own flag has no effect here.
    return t->gameObject().persistent_ ? world_->persistentScene() : world_->activeScene();
}

void GameObject::Attach(std::unique_ptr<Behaviour> component, UpdateHooks hooks) {
    Behaviour& b = *component;
    // The owner must be set before Register, which hands the component to the world.
    b.owner_ = this;
    components_.push_back(std::move(component));
    world_->Register(b, hooks);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    // An unchanged object ends the walk, because its children depend only on its state and their
    // own flags.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        world_->OnObjectActivated(*this);
    } else {
        world_->OnObjectDeactivated(*this);
    }
    for (std::size_t i = 0; i < transform_.children().size(); ++i) {
        transform_.children()[i]->gameObject().RefreshActiveInHierarchy();
    }
}

}  // namespace engine
