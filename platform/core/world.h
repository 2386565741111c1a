#pragma once
// Owns every GameObject, runs the lifecycle hooks in a fixed order and finds objects.
//
// Order rules:
//  - AddComponent on an active object runs Awake and OnEnable at once, except inside an
//    AwakeBatch (scene building, Instantiate), where they run when the outermost batch ends,
//    in creation order, so that a builder can finish wiring fields first;
//  - Start runs before a component's first Update or FixedUpdate;
//  - Destroy takes effect at the end of the frame; DestroyImmediate at once;
//  - updates visit components in creation order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

class Engine;

class World {
  public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return *engine_; }

    // New object at the root of the active scene, or under `parent` (keeping local values zero).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Behaviour& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Behaviour& component);
    // The object (a root) survives scene loads from now on.
    void DontDestroyOnLoad(GameObject& object);

    // Defers Awake/OnEnable of components made while it lives.
    class AwakeBatch {
      public:
        explicit AwakeBatch(World& world);
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

      private:
        World& world_;
    };

    // --- finding (not for per-frame use)
    GameObject* Find(std::string_view name) const;        // active objects only
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Visits every object of the loaded scenes (active scene first), depth first.
    template <typename Visit>
    void ForEachObject(Visit&& visit) const;

    Scene& activeScene() { return *activeScene_; }
    const Scene& activeScene() const { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t behaviourCount() const { return behaviourCount_; }

    // --- driven by the engine
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDelayedDestroys(double now);
    void ProcessDestroyQueue();
    // Destroys every object of the active scene and makes a fresh one called `sceneName`.
    void ReplaceActiveScene(std::string sceneName);
    void DestroyEverything();
    template <typename Call>
    void ForEachBehaviour(Call&& call);

  private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    void Register(Behaviour& b, UpdateHooks hooks);
    void Unregister(Behaviour& b);
    void AwakeAndEnable(Behaviour& b);
    void OnObjectActivated(GameObject& object);    // activeInHierarchy became true
    void OnObjectDeactivated(GameObject& object);  // activeInHierarchy became false
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void QueueStart(Behaviour& b);
    void AddRoot(GameObject& object);
    void MoveRoot(GameObject& object, int index);
    void RemoveRoot(GameObject& object);
    void FreeObject(GameObject& object);
    static void CompactList(std::vector<Behaviour*>& list, int kind);
    void TeardownTree(GameObject& object);
    template <typename T, typename Visit>
    static void VisitTree(GameObject& object, bool includeInactive, Visit& visit);
    // The first active object, active scene first, depth first, that `match` accepts.
    template <typename Match>
    GameObject* FindFirst(Match&& match) const;

    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;

    // Update lists in creation order; destroyed entries become null and are compacted later.
    std::vector<Behaviour*> updateList_;
    std::vector<Behaviour*> fixedList_;
    std::vector<Behaviour*> lateList_;
    std::vector<Behaviour*> allBehaviours_;
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> startScratch_;
    std::size_t behaviourCount_ = 0;
    bool listsDirty_ = false;

    int batchDepth_ = 0;
    std::vector<Ref<Behaviour>> pendingAwake_;

    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Behaviour>> componentDestroyQueue_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> teardown_;  // the trees being destroyed, nested calls stacked
};

// ---------------------------------------------------------------------------------------------

template <typename T, typename Visit>
void World::VisitTree(GameObject& object, bool includeInactive, Visit& visit) {
    if (!includeInactive && !object.activeInHierarchy()) return;
    if (object.IsDestroyQueued()) return;
    if (!visit(object)) return;
    for (Transform* child : object.transform().children()) {
        VisitTree<T>(child->gameObject(), includeInactive, visit);
    }
}

template <typename Visit>
void World::ForEachObject(Visit&& visit) const {
    auto walk = [&](const Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects()) {
            auto step = [&](GameObject& o) {
                visit(o);
                return true;
            };
            VisitTree<void>(*root, true, step);
        }
    };
    walk(*activeScene_);
    walk(*persistentScene_);
}

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* result = nullptr;
    auto step = [&](GameObject& o) {
        if (result) return false;
        for (const auto& c : o.components()) {
            auto* found = dynamic_cast<T*>(c.get());
            if (found && (includeInactive || c->enabled())) {
                result = found;
                return false;
            }
        }
        return true;
    };
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            VisitTree<T>(*root, includeInactive, step);
            if (result) return result;
        }
    }
    return result;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> result;
    auto step = [&](GameObject& o) {
        for (const auto& c : o.components()) {
            auto* found = dynamic_cast<T*>(c.get());
            if (found && (includeInactive || c->enabled())) result.push_back(found);
        }
        return true;
    };
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            VisitTree<T>(*root, includeInactive, step);
        }
    }
    return result;
}

template <typename Call>
void World::ForEachBehaviour(Call&& call) {
    const std::size_t n = allBehaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Behaviour* b = allBehaviours_[i]) call(*b);
    }
}

}  // namespace engine
