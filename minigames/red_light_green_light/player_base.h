#pragma once
// The contestants of Red Light Green Light: a physics body with an animated figure, a blood
// mark and a ragdoll. MyPlayer is steered by a held finger; AIPlayer runs and stands by the
// timers the doll hands out. The match calls their per-step operations in a fixed order.

#include <array>
#include <vector>

#include "common/touch_rotate_single.h"
#include "minigames/red_light_green_light/rlgl_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class CapsuleCollider;
class MeshRenderer;
class Ragdoll;
class Rigidbody;
}  // namespace engine

namespace game {

class RedLightGreenLight;
class SoundObject;

// Layers: "Character" while in play, "CharacterNoPlay" once finished or dead; "RlglCover" for
// scenery that hides a contestant from the doll.
int CharacterLayer();
int CharacterNoPlayLayer();
int CoverLayer();

class PlayerBase : public engine::Behaviour {
  public:
    int idChar = 0;
    int idPose = 0;
    std::array<int, rlgl::kMaxPoseIdle> list_IDPose{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    bool isWillBeKill = false;
    bool isWin = false;
    Ani_State ani = Ani_State::Idle_InGame;
    Ani_State ani_Apply = Ani_State::None;
    // The dummy carried as a shield (an object tagged "Element").
    engine::Ref<engine::GameObject> obj_Dummy;
    engine::Vec3 moveDirection{0, 0, 1};
    float timeMove = 0.0f;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> tran_Rotate;  // holds the figure; its rotation is the facing
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::CapsuleCollider> myCollider;
    engine::Ref<engine::GameObject> effectBlood;
    engine::Ref<SoundObject> audio_Die;  // the shot
    engine::Ref<SoundObject> audio_Run;  // footsteps, playing while its object is active
    engine::Ref<engine::Ragdoll> m_Ragdoll;
    engine::Ref<engine::GameObject> bodyColliderScript_Head;
    engine::Ref<engine::GameObject> tran_Spine1;  // carries the dummy
    engine::Ref<RedLightGreenLight> match;
    std::vector<engine::Ref<engine::MeshRenderer>> outlineParts;

    bool IsDead() const { return ani == Ani_State::Dead; }
    bool IsBot() const { return idChar != 0; }
    float LocalZ() const;
    float Speed() const;

    // Applies `ani` when it differs from the state last applied.
    void ReloadAnimation();
    // Shoots the contestant; a shown dummy takes the shot instead (and the contestant is immune
    // until the spent dummy is forgotten 0.9 s later).
    virtual void Dead();
    void Dead_Ragdoll();
    // The outline of every part of the figure (palette colour index).
    void SetOutline(bool on, int colorIndex);
    void MoveToLayer(int layer);
    // Hides the carried dummy and forgets it.
    void DropDummy();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  protected:
    // The dummy took the shot: true when the contestant lives on.
    bool Shielded();
    bool outlineOn_ = false;
    int outlineColor_ = -1;
};

class MyPlayer : public PlayerBase {
  public:
    float releasedBrake = 14.0f;  // 1/s, how hard the body brakes once the finger lifts
    bool isCanControl = false;
    bool isRebornByAds = false;
    float localEulerAnglesY = 0.0f;

    // One physics step of the player's control.
    void ControlStep();
    void Dead() override;
    // Revives the player where it fell (after a rewarded video).
    void Reborn();

  private:
    // A short buzz when hit, if the player allows vibration.
    void Vibrate();
};

class AIPlayer : public PlayerBase {
  public:
    float timeRun_AI = 0.0f;
    float timeIdle_AI = 0.0f;

    // One physics step of a bot's decision.
    void DecisionStep();
    // One physics step of running along its facing.
    void Move();
};

}  // namespace game
