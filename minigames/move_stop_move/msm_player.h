#pragma once
// The player's contestant of Move Stop Move, the drag input that steers it and the camera with
// its three poses.
//
// While the finger is down the player runs along its facing and turns toward where the finger
// has been dragged from where it touched; when the finger lifts it stands and, with an enemy in
// range, attacks the first one in the alive list: a throw (mode 0) or a melee swing. Touching
// again cancels an attack at once. One hit kills; the revive popup may bring the player back.

#include <string>

#include "common/touch_rotate_single.h"
#include "minigames/move_stop_move/msm_contestant.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class GameObject;
}  // namespace engine

namespace game {

class Move_GameManager;

class Move_PlayerController : public engine::Behaviour, public Move_IHealth {
  public:
    static inline engine::Ref<Move_PlayerController> Ins;

    engine::Ref<engine::AudioSource> Die, Run;
    engine::Ref<engine::GameObject> tran_Rotate;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> transWeapon;  // child 0: the hidden placement template
    int knife = -1;                               // projectile weapon id; -1 none
    engine::Ref<engine::GameObject> Cycle;        // the range ring
    float range = 5.0f;
    int Hp = 1;
    float speed = 5.0f;
    bool isCanMove = true;
    bool isPlayingAttackAnim = false;
    engine::Ref<engine::GameObject> txt_front;
    engine::Vec3 moveDirection{0, 0, 0};
    engine::Ref<engine::GameObject> victim;
    bool _isDead = false;
    int _weapon = -1;
    engine::Ref<engine::GameObject> _curWeapon;
    float scaleRanger = 1.0f;
    float weaponScale = 1.0f;
    Move_Ani_State ani = Move_Ani_State::Idle;
    Move_Ani_State ani_Apply = Move_Ani_State::None;

    // The melee reach of a held weapon at scale 1 (the killing zone's depth).
    float meleeReach = 3.4f;

    // Equips weapon `weap` (held model and projectile; -1 empties the hand).
    void SetWeapon(int weap, int weapThrow, float scale, float speedScale);
    void ActivateWeapon(bool isEnable);
    // Kills the player; false when it could not die now (already dead, not playing, or the
    // last one standing).
    bool SetDied();
    void Revive();
    void Kill() override;
    void ReloadAnimation();
    void SpawnBullet(engine::GameObject& target);
    void SpawnSplashBood(engine::Vec3 position);
    // Stops the attack, the hand's re-show and the death sequence (the manager, at the win).
    void StopAllSequences();
    bool IsHoldingWeapon() const;
    int attackPhase() const { return attackPhase_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void StartAttack();
    void CancelAttack();
    void StepAttack(float dt);
    bool Melee() const;
    engine::Routine DeathSequence();

    int attackPhase_ = 0;  // 0 none; 1 wind-up, 2 follow-through, 3 recovery
    MsmTimer attackTimer_;
    MsmTimer reshowTimer_;
    MsmTimer runSoundOff_;
    engine::CoroutineHandle death_{};
};

// The drag that steers (the common drag-to-face input).
using Move_TouchRotateSingle = TouchRotateSingle;

// The camera under the player: state 0 the ready view, 1 the play view, 2 the weapon choice.
// A change of state tweens it to that pose's local position and rotation over `time` seconds.
class Move_CameraFollow : public engine::Behaviour {
  public:
    static inline engine::Ref<Move_CameraFollow> Ins;
    int state = 0;
    int oldState = -1;
    engine::Vec3 Pos1{0, 0, 0}, Rot1{0, 0, 0};
    engine::Vec3 Pos2{0, 0, 0}, Rot2{0, 0, 0};
    engine::Vec3 Pos3{0, 0, 0}, Rot3{0, 0, 0};
    float time = 1.0f;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace game
