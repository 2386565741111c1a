#pragma once
// The Craft runner race: the race manager (clock, start, finish, deaths, revive, time-out), the
// player's runner steered by touch and the bot runners with their look-ahead. All runners move
// with a capsule mover under their own gravity, jump off "JumpBox" pads, die on "DieBox" traps,
// stop and cheer in the "Finishs" zone and are shoved by push pads; only the player takes
// "Respawn" checkpoints and can be revived.

#include <functional>
#include <string>
#include <vector>

#include "minigames/craft_runner/craft_rules.h"
#include "minigames/craft_runner/craft_traps.h"
#include "platform/core/behaviour.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "shell/core/sound.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
}  // namespace engine

namespace game {

class CraftGamePlayForm;
class Craft_Character;

// The layer of the track's floor: the runners' ground, and what the bots' look-ahead ignores.
int CraftGroundLayer();
// The runners' layer (runners pass through each other).
int CraftRunnerLayer();

// Animator parameters of a runner for a state (the arena's table), and "IsRun" whenever none of
// the others is set (the runner's animator falls back to running); false for states outside
// the table, which change nothing.
bool ApplyRunnerAnimation(engine::Animator* animator, Craft_Ani_State state);

class Craft_PlayerController : public engine::Behaviour, public Craft_IPush, public Craft_IHealth {
  public:
    static inline engine::Ref<Craft_PlayerController> Ins;

    engine::Ref<engine::GameObject> transHead;
    engine::Ref<engine::GameObject> groundCheck;
    std::uint32_t groundMask = 0;
    bool isInGround = false;
    engine::Vec3 velocity{0};
    engine::Ref<SoundObject> au_StepFoot, au_Fall, au_Shoot;
    engine::Ref<engine::GameObject> tran_Rotate;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> TargetObj;
    int Hp = 1;
    float speed = 8.5f;
    bool isCanMove = true;
    float gravity = -9.8f;
    engine::Vec3 moveDirection{0};
    bool _isDead = false;
    bool _isJump = false;
    engine::Vec3 impact{0};
    engine::Vec3 checkPoint{0};
    Craft_Ani_State ani = Craft_Ani_State::None;
    Craft_Ani_State ani_Apply = Craft_Ani_State::None;

    int deaths = 0;       // traps and falls (not the time-out)
    int checkpoints = 0;  // taken so far
    int jumps = 0;

    void SetDied(bool revive);
    void Game_Revive();
    void Jump();
    void AddImpact(engine::Vec3 dir, float force) override;
    void TakeDame() override { SetDied(true); }
    void ReloadAnimation();
    bool IsDead() const { return _isDead; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Footsteps(bool on);
    bool fallHeard_ = false;
    float stepsOffIn_ = -1.0f;  // seconds until the footsteps go quiet; below 0: none due
};

class Craft_Character : public engine::Behaviour, public Craft_IPush {
  public:
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::GameObject> tran_Rotate;
    engine::Ref<engine::GameObject> groundCheck;
    std::uint32_t groundMask = 0;
    engine::Ref<SoundObject> au_Die, au_Fall, au_StepFoot, au_Shoot;
    bool isInGround = false;
    float speed = 0.0f;
    bool isCanMove = false;
    bool _isDead = false;
    bool _isJump = false;
    float gravity = -9.8f;
    float jumpHeight = 1.0f;
    engine::Vec3 velocity{0};
    engine::Ref<engine::Animator> anim;
    engine::Vec3 _direction{0, 0, 1};
    engine::Vec3 impact{0};
    bool isWin = false;
    Craft_Ani_State ani = Craft_Ani_State::None;
    Craft_Ani_State ani_Apply = Craft_Ani_State::None;
    bool isFalled = false;
    float moveLeft = 0.0f;

    void Jump();
    void SetDied();
    void AddImpact(engine::Vec3 dir, float force) override;
    void ReloadAnimation();
    void CheckFoward();
    // Puts the bot back on its feet at `at`, running down the track (the benchmark's treadmill).
    void PutBack(engine::Vec3 at);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void TurnOff();
    void Footsteps(bool on);
    float stepsOffIn_ = -1.0f;
    bool turningOff_ = false;
    float turnOffClock_ = 0.0f;
};

// The bot runner as placed on the track.
class Craft_BotControl : public Craft_Character {};

class Craft_GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<Craft_GameManager> Ins;

    engine::Ref<engine::GameObject> fallCheck;
    // The blood splash made at the player's head at the time-out.
    std::function<void(engine::Vec3)> EfxBlood;
    bool isStartGame = false;
    bool isGamePlaying = false;
    engine::Ref<CraftGamePlayForm> form;  // holds TutObj, TimeObj and the clock label
    float timeValue = 60.0f;
    std::string strTime;
    engine::Ref<engine::GameObject> transMap;
    // Builds track `index` under the given parent (the templates of the tracks).
    std::function<void(engine::Transform&, int)> buildTrack;
    int trackCount = 1;
    std::vector<float> trackTimes;                     // timeValue of each track
    int trackIndex = -1;                               // the track SetMap chose
    std::vector<engine::Ref<Craft_BotControl>> bots;   // gathered once the track is built
    std::vector<engine::Ref<SoundObject>> trackLoops;  // the blades' hums, likewise

    // One-shot bookkeeping of what went to the shell.
    int endReports = 0;
    int reviveRequests = 0;
    bool lastEndWin = false;

    void StartGame();
    void Game_Start();
    void Anim_Start_Complete();
    void Game_Finish();
    void Game_Dead(bool revive);
    void Game_Revive();
    void Game_TimeUp();
    void KillAll();
    void ShowPopup_EndGame(bool isWin);
    void SetMap();
    void ShowTut();
    void HideTut();
    // Holds or resumes the track's looping sounds (the revive popup).
    void PauseTrackSounds(bool pause);
    // Whether the race is over for the player (finished, timed out or reported).
    bool RaceOver() const { return finished_ || timedOut_ || endReports > 0; }
    bool finished() const { return finished_; }
    bool timedOut() const { return timedOut_; }
    bool everStarted() const { return everStarted_; }
    float fallHeight() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine Endgame(bool isWin);
    engine::Routine ShowRevive();
    engine::Routine FadeTut();
    engine::Routine ShowTutRoutine();
    void SetClockShown(bool shown);
    bool finished_ = false;
    bool timedOut_ = false;
    bool everStarted_ = false;
    engine::CoroutineHandle fade_;
};

}  // namespace game
