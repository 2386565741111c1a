/*
 * Shows a guard shooting when a contestant is shot. The squad compares distances and passes the
 * call to one guard, which turns, takes the attack posture and shows its flash; two separate
 * timers later hide the flash and bring back the idle posture. A posture change is made by setting
 * `ani` first and calling ApplyPosture after it.
 */
#include "minigames/red_light_green_light/army.h"

#include <limits>

#include "common/timer.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace game {

void Army::OnEnable() {
    ApplyPosture();
}

void Army::ApplyPosture() {
    if (ani == ani_Apply) return;
    ani_Apply = ani;
    engine::Animator* anim = animator.Get();
    if (anim == nullptr) return;
    anim->SetBool("Idle_Army", ani_Apply == Ani_State::Idle_Army);
    anim->SetBool("Attack_Army_Pistol", ani_Apply == Ani_State::Attack_Army_Pistol);
    anim->SetBool("Attack_Army_AK", ani_Apply == Ani_State::Attack_Army_AK);
}

void Army::FireAt(engine::Vec3 target) {
    engine::Vec3 look = target - transform().position();
    // Dropping the height keeps the guard upright, and a target almost straight above or below
    // leaves the facing alone, as so short a vector gives no usable direction.
    look.y = 0.0f;
    if (glm::length(look) > 0.01f) transform().SetForward(glm::normalize(look));
    ani = Ani_State::Attack_Army_AK;
    ApplyPosture();
    if (engine::GameObject* flash = obj_Flash.Get()) flash->SetActive(true);
    const engine::Ref<Army> self(this);
    Timer::Schedule(*this, flashSeconds, [self] {
        if (self && self->obj_Flash) self->obj_Flash->SetActive(false);
    });
    Timer::Schedule(*this, attackSeconds, [self] {
        if (!self) return;
        self->ani = Ani_State::Idle_Army;
        self->ApplyPosture();
    });
}

void ArmySquad::FireAt(engine::Vec3 target) {
    Army* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : guards) {
        Army* guard = ref.Get();
        if (guard == nullptr) continue;
        const float d = glm::length(guard->transform().position() - target);
        // The strict comparison keeps the earlier guard on a tie.
        if (d < best) {
            best = d;
            nearest = guard;
        }
    }
    if (nearest != nullptr) nearest->FireAt(target);
}

}  // namespace game
