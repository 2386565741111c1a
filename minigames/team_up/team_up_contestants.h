#pragma once
// The contestants of the team-up game: the player and the bots (one base for what both have:
// the place held, the circle actually joined, the marker showing the circle's colour, pushes and
// falls), the spawner that places them, the player's steering and the camera.
//
// A push is a slide: a push of force F starts the body at F * pushSpeedPerForce units per second,
// slowing by the drag, inside the arena; a bot's navigation agent takes the slide as a move
// along the mesh. "Touching" is the contact of two contestants' trigger spheres.

#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class NavMeshAgent;
class Text;
}  // namespace engine

namespace game {

class TeamUp_Circle;
class TeamUp_JoyStick2;
class SoundObject;
struct TeamUpSettings;

class TeamUp_Member : public engine::Behaviour {
  public:
    int memberId = 0;
    bool hasTeam = false;
    // The circle it holds its place in: leaving always leaves this one.
    engine::Ref<TeamUp_Circle> joinedCircle;
    engine::Vec3 choDung{0, 0, 0};
    int soThuTuTrongVong = -1;
    bool isRun = false;
    bool isPushing = false;
    bool biNga = false;
    engine::Vec3 choDam{0, 0, 0};

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::MeshRenderer> than;  // the marker over its head, in its circle's colour
    engine::Ref<engine::GameObject> deathMarker;
    engine::Ref<engine::GameObject> model;  // the figure, turned to face where it goes
    engine::Ref<engine::Collider> body;
    engine::Ref<SoundObject> soundPunch;
    const TeamUpSettings* settings = nullptr;

    virtual bool IsPlayer() const = 0;
    // Shows the colour of a place held (or the neutral look without one).
    void SetBodyMaterial(engine::Vec4 color, bool holdsPlace);
    // Starts a slide away along `direction` with a push of `force`.
    void Knock(engine::Vec3 direction, float force);
    engine::Vec3 knockVelocity() const { return knock_; }
    void StopSlide() { knock_ = {0, 0, 0}; }
    // Plays an animator state from its start (after clearing "isRun", which would pull it back).
    void PlayState(const char* state, bool fromStart = true);
    // Turns the figure toward `direction` by at most `maxRadians`.
    void TurnToward(engine::Vec3 direction, float maxRadians);
    // Leaves the circle it joined, if any (count, colour, spot).
    void LeaveJoinedCircle();
    // Clears every sequence (between waves and at a revive).
    void ResetActions();

  protected:
    // A punch or a fall: the wind-up, the push, then lying down and getting up when knocked
    // down meanwhile, else a short recovery.
    enum class Phase { None, Windup, Recover, Down, StandUp };
    struct Sequence {
        Phase phase = Phase::None;
        float left = 0.0f;
        bool punch = false;
        engine::Ref<TeamUp_Member> target;
        engine::Vec3 direction{0, 0, 0};
    };
    void BeginPunch(TeamUp_Member* target, engine::Vec3 direction);
    void BeginFall();
    // Advances the sequence; true while one runs.
    bool TickSequence(float dt);
    void Slide(float dt);
    virtual void OnPushLands(TeamUp_Member* target, engine::Vec3 direction);
    virtual void OnSequenceEnd() {}
    Sequence sequence_;

  private:
    void AfterWindup();
    void DownOrRecover(const TeamUpSettings& s);
    engine::Vec3 knock_{0, 0, 0};
};

class TeamUp_Player : public TeamUp_Member {
  public:
    static inline engine::Ref<TeamUp_Player> instance;

    engine::Ref<TeamUp_Circle> closestCircle;
    bool isAtacking = false;
    bool dangThucHienDam = false;
    engine::Ref<TeamUp_Member> otherObject;
    engine::Ref<SoundObject> soundJoin;

    bool IsPlayer() const override { return true; }
    void Onclick_btnAttack();
    void FindClosestCircle();
    bool JoinTeam(TeamUp_Circle& circle);
    void PlayerOutTeam();
    void PlayerFalls();
    // Nearest other contestant into otherObject (kept for tools; the rules never call it).
    void FindClosestBot();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  protected:
    void OnPushLands(TeamUp_Member* target, engine::Vec3 direction) override;
    void OnSequenceEnd() override;
};

class TeamUp_Bot : public TeamUp_Member {
  public:
    engine::Ref<TeamUp_Circle> target;
    engine::Ref<engine::NavMeshAgent> agent;
    bool starting = false;
    bool push = false;
    bool pushed = false;
    float thoiGianCho = 2.0f;
    bool isStartNewWave = true;
    engine::Ref<TeamUp_Member> otherContestant;

    bool IsPlayer() const override { return false; }
    void PunchPlayer();
    void FindOtherTeam();
    void BotOutTeam();
    // Whether the bot would push `other` on contact now (the refusals of the rules).
    bool WouldPush(const TeamUp_Member& other) const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  protected:
    void OnPushLands(TeamUp_Member* target, engine::Vec3 direction) override;
    void OnSequenceEnd() override;

  private:
    void PickRandomTarget();
    void Steer(engine::Vec3 to);
    engine::Vec3 lastDestination_{1e9f, 0, 0};
    float pushCooldown_ = 0.0f;
};

// Places the player and the bots: location 22 is the player's, the bots take distinct random
// locations of the 35; slot 0 holds the player, slots 1 to 24 the bots; an eliminated bot's
// slot is emptied.
class TeamUp_SpawnPlayer : public engine::Behaviour {
  public:
    static inline engine::Ref<TeamUp_SpawnPlayer> instance;
    std::array<engine::Ref<TeamUp_Member>, 35> alivePlayer{};
    std::array<int, 36> spawned{};

    // Draws the bots' locations: `count` contestants over `locations` spawn points, the player
    // at `playerLocation`. Returns the location index of each slot (slot 0 first).
    static std::array<int, 36> DrawLocations(int count, int locationCount, int playerLocation);

    TeamUp_Bot* Bot(int slot) const;
    void Awake() override;
    void OnDestroy() override;
};

// Steers the player by the joystick: right x horizontal + forward x vertical in the control
// object's axes, at moveSpeed, facing the last direction.
class TeamUp_PlayerControl : public engine::Behaviour {
  public:
    float moveSpeed = 1.5f;
    engine::Ref<TeamUp_JoyStick2> joystick;
    engine::Vec3 huongQuayMat{0, 0, 1};
    engine::Vec2 arenaMin{-2.28f, -0.55f};
    engine::Vec2 arenaMax{2.18f, 9.53f};

    void Update() override;
};

class TeamUp_CameraFollow : public engine::Behaviour {
  public:
    engine::Vec3 offset{0, 2, -2.358f};
    engine::Vec3 waitPosition{0, 2, -0.94f};
    float speed = 6.0f;
    float blend = 2.0f;

    void LateUpdate() override;
};

// Keeps a marker level over its contestant whatever way the contestant faces.
class TeamUp_DanhDau : public engine::Behaviour {
  public:
    void LateUpdate() override;
};

}  // namespace game
