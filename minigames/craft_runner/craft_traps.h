#pragma once
// The moving hazards of the Craft runner track, the drag steering and the camera.
//
// Craft_TrapSaw / Craft_TrapCy: a blade (`Trans_Rotate`, which carries the "DieBox" trigger)
// that spins a full turn a second from the moment it becomes active - the saw about its own z
// axis, the pillar about the world vertical - and, while `Move`, slides along its local x
// between OffsetMin and OffsetMax at `speed`, starting in a direction drawn at activation.
// Craft_PushTrap: a pad that shoves any runner entering it. Craft_TouchRotateSingle: the drag
// from where the finger went down gives the runner's look direction. Craft_Camera: rides with
// the player and glides to its play pose once the race is finished.

#include <vector>

#include "common/touch_rotate_single.h"
#include "minigames/craft_runner/craft_rules.h"
#include "platform/anim/tween.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// What a push pad shoves (both runner kinds).
class Craft_IPush {
  public:
    virtual ~Craft_IPush() = default;
    virtual void AddImpact(engine::Vec3 dir, float force) = 0;
};

// What a trap can kill (the player).
class Craft_IHealth {
  public:
    virtual ~Craft_IHealth() = default;
    virtual void TakeDame() = 0;
};

class Craft_TrapBlade : public engine::Behaviour {
  public:
    bool Idle = false;
    bool Move = true;
    engine::Ref<engine::GameObject> Trans_Rotate;
    float OffsetMin = 0.7f;
    float OffsetMax = 0.7f;
    float speed = 1.0f;
    int _dir = 1;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  protected:
    virtual engine::Tween StartSpin(engine::Transform& blade) = 0;

  private:
    engine::Tween spin_;
};

// Spins about its own local z (a disc standing across the track).
class Craft_TrapSaw : public Craft_TrapBlade {
  protected:
    engine::Tween StartSpin(engine::Transform& blade) override;
};

// Spins about the world vertical (a spiked pillar).
class Craft_TrapCy : public Craft_TrapBlade {
  protected:
    engine::Tween StartSpin(engine::Transform& blade) override;
};

class Craft_PushTrap : public engine::Behaviour {
  public:
    engine::Vec3 dir{1, 0, 0};
    float force = 30.0f;
    int pushes = 0;  // runners shoved so far

    void OnTriggerEnter(engine::Collider& other) override;
};

// A checkpoint's banner and floor band: they light up once the player has taken it.
class Craft_CheckpointFlag : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::MeshRenderer>> parts;
    engine::Vec4 takenColor{1.0f, 0.85f, 0.2f, 1};
    bool taken = false;
    void Taken();
};

using Craft_TouchRotateSingle = TouchRotateSingle;

class Craft_Camera : public engine::Behaviour {
  public:
    static inline engine::Ref<Craft_Camera> Instance;
    float speed = 4.0f;
    engine::Vec3 posCur{0}, rotCur{0};
    engine::Vec3 posPlay{0, -6.4f, 5}, rotPlay{24, 0, 0};
    engine::Vec3 posStart{0, 0, 0}, rotStart{24, 0, 0};
    bool isComplete = false;

    void Set_Start();
    void Set_Play();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace game
