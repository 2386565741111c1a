#pragma once
// Finding objects below a parent by name, and component helpers over a hierarchy.

#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace game {

// Level by level: a direct child with that name, else the same search one level further down
// (breadth first). Nothing (and a logged error, with `logMissing`) when no descendant matches.
engine::Transform* FindDeepChild(engine::Transform& parent, std::string_view name,
                                 bool logMissing = false);
// Each name of "a/b/c" searched below the previous result; nothing if a step fails.
engine::Transform* FindDeepChildPath(engine::Transform& parent, std::string_view path);
// Depth first: the first child named `name`, or the first match inside it.
engine::Transform* FindChildDepthFirst(engine::Transform& parent, std::string_view name);
// The object itself when its name matches, then every matching descendant, depth first.
std::vector<engine::Transform*> FindAllNamed(engine::Transform& root, std::string_view name);
std::vector<engine::Transform*> FindAllStartingWith(engine::Transform& root,
                                                    std::string_view prefix);

template <typename T>
T* FindDeepChildComponent(engine::Transform& parent, std::string_view name) {
    engine::Transform* found = FindDeepChild(parent, name);
    return found == nullptr ? nullptr : found->gameObject().GetComponent<T>();
}

// The components of type T below the object, without those on the object itself.
template <typename T>
std::vector<T*> GetComponentsOnlyInChildren(const engine::GameObject& object,
                                            bool includeInactive = false) {
    std::vector<T*> found;
    for (engine::Transform* child : object.transform().children()) {
        child->gameObject().GetComponentsInChildren<T>(found, includeInactive);
    }
    return found;
}

// The components of type T above the object, without those on the object itself.
template <typename T>
std::vector<T*> GetComponentsOnlyInParents(const engine::GameObject& object) {
    std::vector<T*> found;
    for (const engine::Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        t->gameObject().GetComponents<T>(found);
    }
    return found;
}

// An existing T (also in the children when asked) or a newly added one.
template <typename T>
T& GetOrAddComponent(engine::GameObject& object, bool seekChildren = false) {
    if (T* existing =
            seekChildren ? object.GetComponentInChildren<T>(true) : object.GetComponent<T>()) {
        return *existing;
    }
    return object.AddComponent<T>();
}

// Destroys every T on the object and below (at once when `immediate`); returns how many.
template <typename T>
int RemoveComponentsInChildren(engine::GameObject& object, bool immediate = false) {
    std::vector<T*> found;
    object.GetComponentsInChildren<T>(found, true);
    for (T* c : found) {
        if (immediate) {
            object.world().DestroyImmediate(*c);
        } else {
            object.world().Destroy(*c);
        }
    }
    return static_cast<int>(found.size());
}

// Destroys the children (at the end of the frame, or at once), optionally keeping one.
void DestroyAllChildren(engine::Transform& parent, bool immediate = false,
                        const engine::Transform* keep = nullptr);

}  // namespace game
