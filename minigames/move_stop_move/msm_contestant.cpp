/*
 * Turns a contestant's state into animator bools, builds the controller that reads them, and poses
 * the weapon holder during a melee swing. The bools keep their values between calls, so what shows
 * depends both on what a state writes and on the controller's order of priority. A change to one
 * of the two has to be checked against the other.
 */
#include "minigames/move_stop_move/msm_contestant.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace game {

// A null animator is skipped, yet a known state still returns true: the result tells whether the
// state is in the table, not whether anything was animated.
bool MsmApplyAnimationState(engine::Animator* a, Move_Ani_State state) {
    auto set = [a](std::string_view name, bool value) {
        if (a != nullptr) a->SetBool(name, value);
    };
    switch (state) {
        case Move_Ani_State::Idle:
            set("IsIdle", true);
            set("IsDead", false);
            set("IsAttack", false);
            set("IsWin", false);
            set("IsDance", false);
            return true;
        case Move_Ani_State::Run:
            set("IsIdle", false);
            set("IsDead", false);
            set("IsAttack", false);
            set("IsWin", false);
            return true;
        // IsIdle may stay set here because Attack ranks above Idle. IsUlti has to be cleared
        // because Ulti ranks above Attack and would hide it.
        case Move_Ani_State::Attack:
            set("IsAttack", true);
            set("IsUlti", false);
            set("IsDead", false);
            set("IsWin", false);
            return true;
        case Move_Ani_State::Dance:
            set("IsIdle", true);
            set("IsDead", false);
            set("IsAttack", false);
            set("IsWin", false);
            set("IsDance", true);
            return true;
        // One bool is enough: Dead ranks first, so it shows whatever the others hold.
        case Move_Ani_State::Dead:
            set("IsDead", true);
            return true;
        case Move_Ani_State::Win:
            set("IsDead", false);
            set("IsWin", true);
            return true;
        case Move_Ani_State::Ulti:
            set("IsAttack", true);
            set("IsUlti", true);
            set("IsDead", false);
            set("IsWin", false);
            return true;
        default:
            engine::Log::Error("Lỗi animationState Player{}", NameOf(state));
            return false;
    }
}

std::shared_ptr<const engine::AnimatorController> MsmAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> shared = [] {
        static constexpr engine::HumanoidStateBinding kBindings[] = {
            {"Dead", "Dead", "IsDead", 0.1f},
            {"Win", "Win", "IsWin", 0.2f},
            {"Dance", "Dance", "IsDance", 0.2f},
            {"Ulti", "Ulti", "IsUlti", 0.1f},
            {"Attack", "Attack", "IsAttack", 0.08f},
            {"Idle", "Idle", "IsIdle", 0.15f},
            {"Run", "Run", "", 0.12f},
        };
        auto c = engine::BuildHumanoidBoolController("Move", kBindings, "Idle");
        // Run has no bool of its own in the table, so it gets a transition that requires all six
        // bools to be false.
        engine::TransitionBuilder run = c->AddAnyStateTransition("Run", 0.12f);
        for (std::string_view b : {"IsDead", "IsWin", "IsDance", "IsUlti", "IsAttack", "IsIdle"})
            run.IfNot(b);
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return shared;
}

void MsmSwingPose(engine::Transform* holder, float left) {
    if (holder == nullptr) return;
    if (left < 0.0f) {
        holder->SetLocalEulerAngles({0, 0, 0});
        return;
    }
    // With 0.35 s left t is 0 and the yaw is -70 degrees; at 0.175 s it is 0, and at 0 s it is 70.
    // The min keeps a longer time from swinging past the start.
    const float t = 1.0f - std::min(left / 0.35f, 1.0f);
    holder->SetLocalEulerAngles({0, -70.0f + 140.0f * t, -50.0f});
}

void Move_IHealth::GetDam() {
    engine::Log::Error("GetDam is not implemented");
}

}  // namespace game
