#pragma once
// An enemy bot of Move Stop Move. It walks the navigation mesh toward a wander point (or the
// player while it is one of the hunters), watches for contestants within its search radius and
// in front of it, and after a lucky roll hunts one: it follows it for a while, stops, waits,
// then attacks a contestant within its profile's radius as the player does (a throw or a melee
// swing). Bots fight each other as well as the player; one hit kills.

#include <vector>

#include "minigames/move_stop_move/msm_contestant.h"
#include "minigames/move_stop_move/msm_game_manager.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class Collider;
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace game {

class Move_EnemyController : public engine::Behaviour, public Move_IHealth {
  public:
    engine::Ref<engine::NavMeshAgent> thisAgent;
    engine::Ref<engine::GameObject> tran_Rotate;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> transWeapon;
    int knife = -1;
    engine::Ref<engine::GameObject> TargetImg;
    Move_AI_Config AILevel;
    engine::Ref<engine::AudioSource> Die;
    engine::Ref<engine::GameObject> txt_back;
    bool playerHunter = false;
    float speed = 0.0f;
    bool isPlayingAttackAnim = false;
    bool _isMove = false;
    engine::Ref<engine::GameObject> _target;  // a contestant, or none for a point
    engine::Vec3 _targetPoint{0, 0, 0};
    bool _isDead = false;
    bool _readyAttack = false;
    bool canAttack = false;
    bool _hunting = false;
    int _weapon = -1;
    engine::Ref<engine::GameObject> _curWeapon;
    float range = 0.5f;  // weapon size, 0.25..1
    engine::Ref<engine::GameObject> victim;
    Move_Ani_State ani = Move_Ani_State::Idle;
    Move_Ani_State ani_Apply = Move_Ani_State::None;
    std::vector<engine::Ref<engine::GameObject>> lstVictimOther;
    float meleeReach = 3.4f;
    float baseAgentSpeed = 3.2f;

    void SetWeapon(int weap, int weapThrow);
    void Init(const Move_AI_Config& ai);
    void Reload();
    void ActivateWeapon(bool isEnable);
    void CheckVictim();
    bool checkAngle(engine::Vec3 target) const;
    engine::GameObject* FindVictim();
    void SpawnBullet();
    // False when already dead.
    bool SetDied();
    void ReloadAnimation();
    void SpawnSplashBood(engine::Vec3 position);
    void Kill() override;
    void StopAllSequences();
    bool IsHoldingWeapon() const;
    int attackPhase() const { return attackPhase_; }
    bool waiting() const { return waitPhase_ != 0; }

    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void StartWaiting();
    void StartAttack();
    void StepSequences(float dt);
    bool Melee() const;
    engine::Vec3 TargetPosition() const;
    void SetAgent(bool on);

    MsmTimer huntTimer_;
    int waitPhase_ = 0;  // 0 none; 1 the delay before attacking; 2 may attack, until reload
    MsmTimer waitTimer_;
    int attackPhase_ = 0;  // 0 none; 1 wind-up; 2 follow-through; 3 recovery; 4 rest
    MsmTimer attackTimer_;
    MsmTimer reshowTimer_;
    std::vector<int> candidates_;
};

// A marker on the floor that points from the player toward one enemy (3 units out, turned at
// it) until that enemy dies. Nothing in the match starts one; a scene may.
class Move_TargetFollower : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> mat1, mat2;  // the two parts tinted with the enemy's colour
    engine::Ref<engine::GameObject> _player, _target;
    engine::Ref<Move_EnemyController> _e;
    bool isFollowing = false;

    void Init(Move_EnemyController& enemy, engine::Vec4 color);
    void Update() override;
};

// The collision layer of the contestants' bodies (registered on first use).
int MsmContestantLayer();

}  // namespace game
