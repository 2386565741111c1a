/*
 * Ties a character's own body and collider to a ragdoll found on it or below it. Start looks up
 * the parts and installs three callbacks on the ragdoll, which drive everything after that. A hit
 * runs StepAside, taking body and collider out of the simulation; StepBack restores them on the
 * last callback, or when a transition starts with the figure neither fully limp nor getting up.
 */
#include "minigames/red_light_green_light/third_person_ragdoll_user.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigidbody.h"

namespace game {

void ThirPersonRagdollUser::Start() {
    engine::Ragdoll* found = gameObject().GetComponentInChildren<engine::Ragdoll>(true);
    if (found == nullptr) {
        engine::Log::Error("ThirPersonRagdollUser: cannot find the ragdoll controller");
        return;
    }
    ragdoll = engine::Ref<engine::Ragdoll>(found);
    if (auto* b = GetComponent<engine::Rigidbody>()) {
        body = engine::Ref<engine::Rigidbody>(b);
    } else {
        engine::Log::Error("Cannot find rigidbody");
    }
    if (auto* a = gameObject().GetComponentInChildren<engine::Animator>(true)) {
        animator = engine::Ref<engine::Animator>(a);
    } else {
        engine::Log::Error("Cannot find animator component.");
    }
    if (auto* c = GetComponent<engine::Collider>()) {
        collider = engine::Ref<engine::Collider>(c);
    } else {
        engine::Log::Error("Cannot find Collider component.");
    }
    if (engine::Rigidbody* b = body.Get()) b->SetFreezeRotation(true);

    // The ragdoll keeps these callbacks after Start returns, so each tests its reference before
    // calling into this component.
    const engine::Ref<ThirPersonRagdollUser> self(this);
    found->onHit = [self] {
        if (self) self->StepAside();
    };
    found->onLast = [self] {
        if (self) self->StepBack();
    };
    found->onTransitionStarted = [self] {
        if (!self || !self->ragdoll) return;
        if (self->ragdoll->isFullyLimp() || self->ragdoll->isGettingUp()) return;
        self->StepBack();
    };
}

void ThirPersonRagdollUser::StepAside() {
    if (engine::Rigidbody* b = body.Get()) {
        // Stopping the body first keeps StepBack from handing back its old speed.
        b->SetVelocity({0, 0, 0});
        b->SetDetectCollisions(false);
        b->SetIsKinematic(true);
    }
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

// Sets fixed states rather than toggling, so a second call, or one with no hit before it, gives
// the same result.
void ThirPersonRagdollUser::StepBack() {
    if (engine::Rigidbody* b = body.Get()) {
        b->SetDetectCollisions(true);
        b->SetIsKinematic(false);
    }
    if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
}

}  // namespace game
