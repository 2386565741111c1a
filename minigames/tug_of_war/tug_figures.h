#pragma once
// The physical side of the tug of war: every figure's animation front (G8_PlayerController),
// the ground check that drops a figure dragged off its platform (G8_DieCheck), the guillotine
// that cuts the losing side's rope (G8_Guillotine), the hanging losers that then drop into the
// pit (G8_CharacterFall), the hair they wear (G8_HairManager) and the camera's stops
// (G8_CameraMovement), the last of which tells the shell of a win.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class G8_GameManager;
class G8_Guillotine;
class G8_MatchManager;
class SoundObject;

namespace tug {
// The hair styles' names, in the order of a hair container's children.
std::string_view HairStyleName(int style);
// The style of a name, or -1.
int HairStyleOf(std::string_view name);
}  // namespace tug

class G8_PlayerController : public engine::Behaviour {
  public:
    static constexpr std::string_view ANIMATION_PULL = "Start";
    static constexpr std::string_view ANIMATION_WIN = "Win";
    static constexpr std::string_view ANIMATION_SLIP = "Slip";
    static constexpr std::string_view ANIMATION_STEP = "Step";
    static constexpr std::string_view ANIMATION_DANCE = "Dance";
    static constexpr std::string_view ANIMATION_FALL = "Fall";
    static constexpr std::string_view ANIMATION_DIE = "Die";

    bool canScream = true;                     // counts when it falls, and screams
    engine::Ref<SoundObject> soundController;  // two scream clips
    bool isMyTeam = false;
    bool isEnemyTeam = false;
    engine::Ref<engine::GameObject> hairContainer;  // children: the hair styles
    bool isPlayer = false;
    std::string hairStyleName;
    engine::Ref<engine::Animator> anim;
    bool isDie = false;
    bool isFell = false;
    engine::Ref<G8_MatchManager> matchManager;

    void StartPulling();
    void MoveForward();
    void MoveBackward();
    void WinAnim();
    void DanceAnim();
    void Slip();
    void StandUpPull();
    void Die();
    void Falling();

    // Shows the container's child for the style the figure's rig wears (the dress-up's pick).
    void ShowWornHairInContainer();
    // The name of the first shown child of the container from the second child on ("" if none).
    std::string ShownHairName() const;

    void Start() override;

  private:
    void Set(std::string_view parameter, bool on);
};

// Shared by the ground check and the hanging figures: death on the pit floor ("Respawn").
struct PitDeath {
    engine::Ref<engine::Collider> col, dieCol;
    engine::Ref<engine::GameObject> effectBlood;
    // True when this contact killed the figure.
    bool OnHit(G8_PlayerController* figure, engine::GameObject* other);
};

class G8_DieCheck : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> groundCheck;
    std::uint32_t groundMask = 0;
    float radius = 0.65f;
    bool isGrounded = true;
    engine::Ref<engine::Rigidbody> body;
    PitDeath death;
    engine::Ref<G8_PlayerController> anim;
    engine::Ref<G8_GameManager> gameManager;
    engine::Vec3 dropPush{0, 0, 0};  // a nudge over the edge as it lets go

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

class G8_Guillotine : public engine::Behaviour {
  public:
    static inline engine::Ref<G8_Guillotine> Ins;

    bool finishGuillotine = false;
    bool doGuillotine = false;
    engine::Ref<SoundObject> soundController;
    engine::Ref<engine::GameObject> blade;
    float movingDist = 6.0f;
    float duration = 0.5f;
    float delay = 1.0f;
    engine::Ref<G8_GameManager> gameManager;

    void DoGuillotine();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

class G8_CharacterFall : public engine::Behaviour {
  public:
    bool canScream = true;
    engine::Ref<SoundObject> soundController;
    engine::Ref<engine::Rigidbody> rb;
    PitDeath death;
    engine::Ref<G8_PlayerController> anim;
    engine::Ref<G8_Guillotine> guillotine;
    bool canFall = true;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

class G8_HairManager : public engine::Behaviour {
  public:
    std::vector<engine::Ref<G8_PlayerController>> characterFalling;
    std::vector<engine::Ref<G8_PlayerController>> mappingCharacters;
    // How many hanging figures were given a hair, for tests.
    int dressed = 0;

    void OnEnable() override;
};

class G8_CameraMovement : public engine::Behaviour {
  public:
    static inline engine::Ref<G8_CameraMovement> Ins;

    engine::Vec3 startGamePos{-7, 33, -4}, startGameRot{45, 25, 0};
    engine::Vec3 loseGamePos{-5, 20, 14}, loseGameRot{55, 65, 0};
    engine::Vec3 winGamePosStart{0.85f, 33, 5}, winGamePosEnd{0.85f, 28, 10};
    engine::Vec3 winGameRot{45, 180, 0};
    float movingEndDuration = 1.0f;
    float movingStartDuration = 4.0f;
    float winDelay = 2.5f;
    bool moveStartGame = false;
    bool moveEndGame = false;
    engine::Ref<G8_GameManager> gameManager;
    engine::Ref<G8_MatchManager> matchManager;

    void StartGameMoving();
    void LoseGameMoving();
    void WinGameMoving();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine WinMove();
};

}  // namespace game

namespace game {

// Keeps a cylinder stretched between two points (a rope end that moves with its team).
class TugRopeSpan : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> from, to;
    float thickness = 0.14f;
    void Place();
    void LateUpdate() override { Place(); }
    void Start() override { Place(); }
};

}  // namespace game
