#pragma once
// The contestants on the home screen: they only animate (no physics, no death). MyPlayer_Home
// is the player's figure, whose mood the home camera sets (Idle at home, Dance while choosing a
// skin); AIPlayer_Home holds one of the home poses; PlayDefaultAnim plays a fixed state each
// time its object is enabled.

#include <array>
#include <string>

#include "minigames/red_light_green_light/rlgl_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
}

namespace game {

class MyPlayer_Home : public engine::Behaviour {
  public:
    int idChar = 0;
    int idMaterial = 0;
    engine::Vec4 color{1, 1, 1, 1};
    int idPose = 0;
    std::array<int, rlgl::kMaxPoseIdle> list_IDPose{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Ani_State ani = Ani_State::Idle;
    Ani_State ani_Apply = Ani_State::None;
    engine::Ref<engine::Animator> animator;

    // The pose number shown while posing: the next after the match doll's turn count (the
    // first pose when no match runs).
    static int PoseNumber(int dollTurn) { return dollTurn % rlgl::kMaxPoseIdle + 1; }

    // Applies `ani` when it differs from the state last applied.
    void ReloadAnimation();

    void Start() override;
};

class AIPlayer_Home : public engine::Behaviour {
  public:
    int idChar = 1;
    int idPose = 1;  // the home pose, 1..10
    int idMaterial = 0;
    engine::Vec4 color{1, 1, 1, 1};
    Ani_State ani = Ani_State::Pose_InHome;
    Ani_State ani_Apply = Ani_State::None;
    engine::Ref<engine::Animator> animator;

    void ReloadAnimation();

    void Start() override;
};

class PlayDefaultAnim : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;
    std::string animDefault = "Idle";

    void OnEnable() override;
};

}  // namespace game
