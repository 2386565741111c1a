#pragma once
// A figure that walks while a finger is held: the body moves along the object's own forward,
// the drag of TouchRotateSingle turns only the model's holder.

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class CharMovement : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> animator;  // found among the children when left empty
    engine::Ref<engine::GameObject> tran_Rotate;
    engine::Ref<engine::Rigidbody> rigid;
    bool isWalking = false;
    // Walking speed in units per second, whatever the frame rate.
    float moveSpeed = 3.0f;

    void Start() override;
    void Update() override;

  private:
    void SetWalking(bool walking);
};

}  // namespace game
