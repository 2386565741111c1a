/*
 * Holds an object's components and answers typed lookups on them, on its children and on its
 * parents. AddComponent builds the component, works out from its static type which frame hooks it
 * overrides, and passes both to Attach, which takes ownership and registers it with the world.
 * Lookups read the components_ list directly and pass over components already queued for
 * destruction. The active state is kept twice: the object's own flag, and the cached result of
 * that flag combined with its parents'.
 */
#pragma once
// An object of a scene: a name, a tag, a layer, an active flag, a Transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;
class World;

// Which static hooks a component type overrides, found at compile time so the frame loop only
// visits components that have work to do.
struct UpdateHooks {
    bool update = false;
    bool fixedUpdate = false;
    bool lateUpdate = false;
};

// When T inherits Update unchanged, &T::Update has the type of a Behaviour member pointer; an
// override gives a pointer to a member of the overriding class, so the types differ. An override
// in a class between Behaviour and T counts too. The hooks must be accessible here and not
// overloaded, or this does not compile.
template <typename T>
constexpr UpdateHooks HooksOf() {
    return {!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>};
}

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene& scene() const;
    bool IsDestroyQueued() const { return destroyQueued_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // HooksOf needs the concrete type, which is lost once the component is passed on as a
        // Behaviour. The reference stays valid when components_ grows, since only the owning
        // pointers move.
        Attach(std::move(component), HooksOf<T>());
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            // dynamic_cast also matches base classes of the component, and the first one attached
            // wins.
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyQueued_) return found;
        }
        return nullptr;
    }

    // Appends to `out` without clearing it, so results of several calls can be gathered in one
    // list.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->destroyQueued_) {
                out.push_back(found);
            }
        }
    }

    // Depth first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object hides its whole subtree, as none of its children can be active in the
        // hierarchy.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_.children()) {
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    // The search starts at this object itself and, unlike the search in children, ignores the
    // active state.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    void Attach(std::unique_ptr<Behaviour> component, UpdateHooks hooks);
    void RefreshActiveInHierarchy();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached by RefreshActiveInHierarchy: true only while this object and its parents up to the
    // root are all active.
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool tearingDown_ = false;
    bool persistent_ = false;  // survives scene loads
    std::size_t worldIndex_ = 0;
    Transform transform_;
    // Declared after transform_ and name_, so components are destroyed before them.
    std::vector<std::unique_ptr<Behaviour>> components_;
};

// Defined here because it needs the complete GameObject. It works only once Attach has set owner_,
// so not in a component's constructor.
template <typename T>
T* Behaviour::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
