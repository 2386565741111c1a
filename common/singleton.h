#pragma once
// Base of components of which each scene has one, found on demand.
//
// The first instance to wake registers itself; a later one is neither registered nor destroyed.
// Instance looks up, when empty: first an active and enabled T in the loaded scenes, then a T
// anywhere under the roots of the active scene, inactive objects included.

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace game {

template <typename T>
class Singleton : public engine::Behaviour {
  public:
    static T* Instance() {
        if (T* live = instance.Get()) return live;
        instance.Reset();
        if (!engine::Engine::HasCurrent()) return nullptr;
        engine::World& world = engine::Engine::Current().world();
        if (T* found = world.FindObjectOfType<T>(false)) {
            instance = engine::Ref<T>(found);
            return found;
        }
        for (engine::GameObject* root : world.activeScene().GetRootGameObjects()) {
            if (T* found = root->GetComponentInChildren<T>(true)) {
                instance = engine::Ref<T>(found);
                return found;
            }
        }
        return nullptr;
    }

    // True while a live instance is registered; never looks anything up.
    static bool HasInstance() { return static_cast<bool>(instance); }

    // Empties the registration when it is this object.
    void Destroy() {
        if (instance.Get() == static_cast<T*>(this)) instance.Reset();
    }

    // Derived components that override these call the base.
    void Awake() override {
        if (!instance) instance = engine::Ref<T>(static_cast<T*>(this));
    }
    void OnDestroy() override { Destroy(); }

  private:
    static inline engine::Ref<T> instance;
};

}  // namespace game

namespace GlassGame3 {
using game::Singleton;
}
