#pragma once
// The ragdoll's companion on a plain animated character: while the figure is limp the
// character's own body and collider step aside, and they come back once it has blended back.

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class Collider;
class Ragdoll;
class Rigidbody;
}  // namespace engine

namespace game {

class ThirPersonRagdollUser : public engine::Behaviour {
  public:
    // Found when it starts: the ragdoll and animator on the object or its children, the body
    // and collider on the object.
    engine::Ref<engine::Ragdoll> ragdoll;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> collider;

    void Start() override;

  private:
    void StepAside();
    void StepBack();
};

}  // namespace game
