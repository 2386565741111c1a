#pragma once
// What the player and the bots of Move Stop Move share: the animation states and how a state
// is put on the animator's bool parameters, the health interface, and the timers their attack
// sequences run on (plain countdowns stepped with the physics, so an attack costs nothing to
// start or cancel).

#include <memory>
#include <string_view>
#include "common/contestant_state.h"

#include "platform/core/object.h"

namespace engine {
class Animator;
class AnimatorController;
class Transform;
}  // namespace engine

namespace game {

using Move_Ani_State = ContestantAniState;

// Puts `state` on the animator's bools ("IsIdle", "IsDead", "IsAttack", "IsWin", "IsDance",
// "IsUlti"). A state outside the table logs "Lỗi animationState Player" and its name and
// changes nothing; false then.
bool MsmApplyAnimationState(engine::Animator* animator, Move_Ani_State state);

// The contestants' animator: Dead, Win, Dance, Ulti, Attack and Idle chosen by those bools in
// that order of priority, and Run when none of them is set.
std::shared_ptr<const engine::AnimatorController> MsmAnimatorController();

class Move_IHealth {
  public:
    virtual ~Move_IHealth() = default;
    // Not a part of this game: reports so and does nothing.
    virtual void GetDam();
    virtual void Kill() = 0;
};

// The melee swing as it is seen: the weapon holder sweeps from the right across the front while
// the killing zone shows (`left` seconds of the 0.35 s left; a negative value rests it).
void MsmSwingPose(engine::Transform* holder, float left);

// One countdown of an attack or waiting sequence; negative when not running.
struct MsmTimer {
    float left = -1.0f;
    bool running() const { return left >= 0.0f; }
    void Start(float seconds) { left = seconds; }
    void Stop() { left = -1.0f; }
    // Steps by dt; true on the step it runs out.
    bool Tick(float dt) {
        if (left < 0.0f) return false;
        left -= dt;
        if (left > 0.0f) return false;
        left = -1.0f;
        return true;
    }
};

}  // namespace game
