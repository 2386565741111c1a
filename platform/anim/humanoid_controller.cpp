/*
 * Builds the animator controllers for humanoid figures. BuildHumanoidBoolController turns a list
 * of bindings into states, bool parameters and prioritised Any State transitions.
 * HumanoidAnimatorController starts from that result and adds the poses chosen by int parameters,
 * while HumanoidTriggerController assembles its own smaller graph from triggers and a speed. Both
 * shared controllers are built once and handed out as const, so all their users see the same
 * graph.
 */
#include "platform/anim/humanoid_controller.h"

#include <vector>

#include "platform/anim/humanoid_poses.h"

namespace engine {
namespace {

// Adds "none of these bools is set" to a transition.
void UnlessAny(TransitionBuilder& t, std::span<const std::string_view> bools) {
    for (std::string_view b : bools)
        t.IfNot(b);
}

}  // namespace

// Each state gets both marks, at 0.25 and 0.75 of its loop. Both callers here add the states
// first.
void AddFootfalls(AnimatorController& controller, std::initializer_list<std::string_view> states) {
    for (std::string_view state : states) {
        controller.AddEvent(state, kLeftFootfall, "FootL");
        controller.AddEvent(state, kRightFootfall, "FootR");
    }
}

std::shared_ptr<AnimatorController> BuildHumanoidBoolController(
    std::string name, std::span<const HumanoidStateBinding> bindings,
    std::string_view defaultState) {
    // Makes sure the built-in clips are registered under the names the bindings use; repeated
    // calls do nothing.
    RegisterHumanoidClips();
    auto controller = std::make_shared<AnimatorController>(std::move(name));
    std::vector<std::string_view> bools;
    for (const HumanoidStateBinding& b : bindings) {
        // Bindings may share a state, as the two Army_Shoot rows below do. The first one adds it,
        // so its clip is the one used.
        if (controller->FindState(b.state) < 0) controller->AddState(b.state, b.clip);
        if (!b.boolParameter.empty() && controller->FindParameter(b.boolParameter) < 0) {
            controller->AddBool(b.boolParameter);
        }
    }
    // Set once the first pass has added the bound states.
    controller->SetDefaultState(defaultState);
    // Strict priority: a binding fires only while no earlier binding's bool is set.
    for (const HumanoidStateBinding& b : bindings) {
        if (b.boolParameter.empty()) continue;
        TransitionBuilder t = controller->AddAnyStateTransition(b.state, b.fade);
        t.If(b.boolParameter);
        // bools holds only the parameters of earlier bindings at this point. For Dead, Win, Dance
        // the conditions become Dead; Win and not Dead; Dance and neither Dead nor Win. The own
        // parameter is pushed afterwards, or the transition would require it both set and unset.
        UnlessAny(t, bools);
        bools.push_back(b.boolParameter);
    }
    return controller;
}

std::shared_ptr<const AnimatorController> HumanoidAnimatorController() {
    static const std::shared_ptr<const AnimatorController> shared = [] {
        static constexpr HumanoidStateBinding kBindings[] = {
            {"Dead", "Dead", "Dead", 0.1f},
            {"Win", "Win", "Win", 0.2f},
            {"Dance", "Dance", "Dance", 0.2f},
            {"Ulti", "Ulti", "Ulti", 0.1f},
            {"Attack", "Attack", "Attack", 0.1f},
            {"GotShot", "GotShot", "GotShot", 0.1f},
            {"Stumble", "Stumble", "Stumble", 0.1f},
            {"Jump", "Jump", "Jump", 0.1f},
            {"Fall", "Fall", "Fall", 0.15f},
            {"Push", "Push", "Push", 0.15f},
            {"Pull", "Pull", "Pull", 0.15f},
            {"Run", "Run", "Run", 0.15f},
            {"Walk", "Walk", "Walk", 0.2f},
            {"Walk_Up", "Walk_Up", "Walk_Up", 0.2f},
            {"Idle_InGame", "Idle_InGame", "Idle_InGame", 0.2f},
            {"Idle", "Idle", "Idle", 0.2f},
            {"Army_Idle", "Army_Idle", "Idle_Army", 0.2f},
            {"Army_Shoot", "Army_Shoot", "Attack_Army_Pistol", 0.1f},
            {"Army_Shoot", "Army_Shoot", "Attack_Army_AK", 0.1f},
            {"Pose_InHome", "Pose_InHome", "", 0.2f},
        };
        // The result is still mutable here, which allows the int-driven poses to be added before
        // it is shared.
        auto c = BuildHumanoidBoolController("Humanoid", kBindings, "Idle");
        // Gathers every bool in the table, so that the pose transitions below rank under all of
        // them.
        std::vector<std::string_view> bools;
        for (const HumanoidStateBinding& b : kBindings) {
            if (!b.boolParameter.empty()) bools.push_back(b.boolParameter);
        }
        // These are ints, which the binding builder does not make. Pose_InHome has an empty
        // parameter in the table, so the builder adds its state but no transition; that follows at
        // the end.
        c->AddInt("Pose_InGame");
        c->AddInt("Pose_InHome");
        for (int k = 1; k <= kInGamePoseCount; ++k) {
            const std::string state = "Pose_InGame_" + std::to_string(k);
            c->AddState(state, state);
            TransitionBuilder t = c->AddAnyStateTransition(state, 0.15f);
            // For k = 2 the state Pose_InGame_2 is entered when the int equals 2. The value 0
            // matches none of these transitions.
            t.When("Pose_InGame", AnimatorConditionMode::Equals, static_cast<float>(k));
            UnlessAny(t, bools);
        }
        AddFootfalls(*c, {"Run", "Walk", "Walk_Up"});
        TransitionBuilder home = c->AddAnyStateTransition("Pose_InHome", 0.2f);
        home.When("Pose_InHome", AnimatorConditionMode::Greater, 0);
        UnlessAny(home, bools);
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return shared;
}

std::shared_ptr<const AnimatorController> HumanoidTriggerController() {
    static const std::shared_ptr<const AnimatorController> shared = [] {
        // Needed here because this controller does not go through BuildHumanoidBoolController.
        RegisterHumanoidClips();
        auto c = std::make_shared<AnimatorController>("HumanoidTriggers");
        c->AddFloat("speed");
        for (const char* trigger : {"jump", "fall", "fallEnd", "goal", "gotShot"})
            c->AddTrigger(trigger);
        // State and clip share one name.
        for (const char* state : {"Idle", "Run", "Jump", "Fall", "Dead", "Win", "GotShot"})
            c->AddState(state, state);
        c->SetDefaultState("Idle");
        AddFootfalls(*c, {"Run"});
        // Jump is the only target allowed to re-enter itself, so a new jump trigger can restart it
        // midway.
        c->AddAnyStateTransition("Jump", 0.1f).If("jump").CanTransitionToSelf();
        c->AddAnyStateTransition("Fall", 0.15f).If("fall");
        c->AddAnyStateTransition("Dead", 0.1f).If("fallEnd");
        c->AddAnyStateTransition("Win", 0.2f).If("goal");
        c->AddAnyStateTransition("GotShot", 0.1f).If("gotShot");
        // Both comparisons are strict: at exactly 0.1 neither fires and the current state stays.
        c->AddTransition("Idle", "Run", 0.15f).When("speed", AnimatorConditionMode::Greater, 0.1f);
        c->AddTransition("Run", "Idle", 0.15f).When("speed", AnimatorConditionMode::Less, 0.1f);
        // No parameter is involved: Jump and GotShot move on when their clip has played through.
        // Fall, Dead and Win have no such exit and wait for a trigger.
        c->AddTransition("Jump", "Idle", 0.15f).ExitTime(1.0f);
        c->AddTransition("GotShot", "Dead", 0.2f).ExitTime(1.0f);
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return shared;
}

}  // namespace engine
