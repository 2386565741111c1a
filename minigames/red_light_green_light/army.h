#pragma once
// The armed guards beside the finish: each applies its posture when enabled, and the squad
// makes the nearest guard fire (muzzle flash and a short shooting pose) when a contestant is
// shot. The shots themselves are not simulated.

#include <vector>

#include "minigames/red_light_green_light/rlgl_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
}

namespace game {

class Army : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> animator;
    Ani_State ani = Ani_State::Idle_Army;
    Ani_State ani_Apply = Ani_State::None;
    engine::Ref<engine::GameObject> obj_Flash;
    float flashSeconds = 0.12f;
    float attackSeconds = 0.5f;

    void ApplyPosture();
    // Turns toward `target`, shows the flash and holds the firing pose for a moment.
    void FireAt(engine::Vec3 target);

    void OnEnable() override;
};

class ArmySquad : public engine::Behaviour {
  public:
    std::vector<engine::Ref<Army>> guards;
    // The guard nearest to the target fires.
    void FireAt(engine::Vec3 target);
};

}  // namespace game
