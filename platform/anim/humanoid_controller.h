#pragma once
// Ready-made controllers for the humanoid figures.
//
// HumanoidAnimatorController(): the contestants' standard controller. Each bool parameter
// names the state it selects; when several are true the one listed first wins (so "Dead"
// beats everything). The poses are chosen by the int "Pose_InGame" (1..10, 0 = not posing).
//
//   parameter               state            clip             fade (s)
//   Dead                    Dead             Dead             0.1
//   Win                     Win              Win              0.2
//   Dance                   Dance            Dance            0.2
//   Ulti                    Ulti             Ulti             0.1
//   Attack                  Attack           Attack           0.1
//   GotShot                 GotShot          GotShot          0.1
//   Stumble                 Stumble          Stumble          0.1
//   Jump                    Jump             Jump             0.1
//   Fall                    Fall             Fall             0.15
//   Push                    Push             Push             0.15
//   Pull                    Pull             Pull             0.15
//   Run                     Run              Run              0.15
//   Walk                    Walk             Walk             0.2
//   Walk_Up                 Walk_Up          Walk_Up          0.2
//   Idle_InGame             Idle_InGame      Idle_InGame      0.2
//   Idle                    Idle (default)   Idle             0.2
//   Idle_Army               Army_Idle        Army_Idle        0.2
//   Attack_Army_Pistol      Army_Shoot       Army_Shoot       0.1
//   Attack_Army_AK          Army_Shoot       Army_Shoot       0.1
//   Pose_InGame == k        Pose_InGame_k    Pose_InGame_k    0.15   (k = 1..10, no bool set)
//   Pose_InHome > 0         Pose_InHome      Pose_InHome      0.2    (no bool set)
//
// Run, Walk and Walk_Up deliver the event marks "FootL" and "FootR" as each foot comes down.
//
// All are Any State transitions: a state is left as soon as another one's parameter selects
// it, and kept while nothing else does.
//
// HumanoidTriggerController(): for a figure steered by a float "speed" and triggers:
//   Idle -> Run when speed > 0.1, Run -> Idle when speed < 0.1 (0.15 s);
//   trigger jump -> Jump, then back to Idle when it ends; trigger fall -> Fall;
//   trigger fallEnd -> Dead; trigger goal -> Win; trigger gotShot -> GotShot, then Dead.
//   Run delivers "FootL" and "FootR".

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/anim/animator_controller.h"

namespace engine {

// One state of a bool-driven humanoid controller.
struct HumanoidStateBinding {
    std::string_view state;
    std::string_view clip;
    std::string_view boolParameter;  // empty: reached only by Play or CrossFade
    float fade = 0.2f;
};

// A controller whose states are selected by bools, earlier bindings winning over later ones.
// A parameter shared by several bindings is made once. Registers the humanoid clips.
std::shared_ptr<AnimatorController> BuildHumanoidBoolController(
    std::string name, std::span<const HumanoidStateBinding> bindings,
    std::string_view defaultState);

// Moments of the gait loops (Run, Walk, Walk_Up) at which each foot lands: the leg is at
// its furthest forward a quarter of the way through the loop (left) and at three quarters
// (right).
inline constexpr float kLeftFootfall = 0.25f;
inline constexpr float kRightFootfall = 0.75f;
// Adds the "FootL" / "FootR" event marks to gait states.
void AddFootfalls(AnimatorController& controller, std::initializer_list<std::string_view> states);

// Shared, built on first use.
std::shared_ptr<const AnimatorController> HumanoidAnimatorController();
std::shared_ptr<const AnimatorController> HumanoidTriggerController();

}  // namespace engine
