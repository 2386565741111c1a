#include "minigames/red_light_green_light/char_movement.h"

#include "minigames/red_light_green_light/player_base.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace game {

void CharMovement::Start() {
    if (!animator) {
        if (auto* found = gameObject().GetComponentInChildren<engine::Animator>(true)) {
            animator = engine::Ref<engine::Animator>(found);
        }
    }
}

void CharMovement::SetWalking(bool walking) {
    isWalking = walking;
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    // The contestants' controller calls the state "Walk"; a walker's own controller may use
    // "isWalking".
    if (a->HasParameter("isWalking")) {
        a->SetBool("isWalking", walking);
    } else if (a->HasParameter("Walk")) {
        a->SetBool("Walk", walking);
    }
}

void CharMovement::Update() {
    if (!TouchRotateSingle::PointerHeld()) {
        // Let go: the body slows down by itself.
        SetWalking(false);
        return;
    }
    // A speed per second: scaling by the frame time would make the walk depend on the frame rate.
    if (engine::Rigidbody* body = rigid.Get()) body->SetVelocity(transform().forward() * moveSpeed);
    const engine::Vec3 look = TouchRotateSingle::eulerRotation;
    if (engine::GameObject* model = tran_Rotate.Get();
        model != nullptr && glm::length(look) > 0.0f) {
        model->transform().SetRotation(engine::LookRotation(look, engine::Vector3::up));
    }
    SetWalking(true);
}

}  // namespace game
