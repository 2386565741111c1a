#pragma once
// Base of every component. The engine calls the overridden hooks in this order:
// Awake (when the object first becomes active) → OnEnable → Start (before the first Update) →
// FixedUpdate / Update / LateUpdate each step or frame → OnDisable → OnDestroy.

#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;    // physics layer
struct Collision;  // physics layer

class Behaviour : public Object {
  public:
    ~Behaviour() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }

    template <typename T>
    T* GetComponent() const;

    // Timed sequences hosted by this component: they end for good when the object is deactivated
    // or the component destroyed (disabling only the component leaves them running).
    CoroutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // --- lifecycle hooks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // --- physics callbacks (delivered by the physics layer)
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // --- application callbacks
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    Behaviour() = default;

  private:
    friend class GameObject;
    friend class World;
    friend class CoroutineScheduler;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyQueued_ = false;
    bool inStartQueue_ = false;
    int liveCoroutines_ = 0;
    // Position in the world's lists: all, update, fixed update, late update (-1: not listed).
    int listSlot_[4] = {-1, -1, -1, -1};
};

using Component = Behaviour;

}  // namespace engine

// GetComponent<T> is defined with GameObject; including it here keeps every user of a component
// able to instantiate it.
#include "platform/core/game_object.h"
