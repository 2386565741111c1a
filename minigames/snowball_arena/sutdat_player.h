#pragma once
// The player's contestant in the snowball arena.
//
// Sut_Dat_TouchRotateSingle turns the finger's drag (from where it went down) into one shared
// look direction on the ground plane: screen x to world x, screen y to world z (the camera looks
// along +z). Sut_Dat_MyPlayer runs forward while the finger is down, each physics step, and
// turns to face the look direction; it stands idle otherwise. The player's object is the one
// that turns (tran_Rotate), so the drag steers where it runs.
//
// Sut_Dat_PlayerController keeps the player in the arena's bounds, handles its deaths (a
// snowball's impact zone: it drops through the floor; the kill zone under and round the arena)
// and, on a revive, puts it back on a random brick of the largest piece of floor left.
// Sut_Dat_SmoothCameraFollow keeps the camera at the player minus an offset, looking just above
// it, while switched on.

#include <string_view>
#include <vector>

#include "common/touch_rotate_single.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class CapsuleCollider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class SoundObject;
class Sut_Dat_Brick;
class Sut_Dat_GameController;
class Sut_Dat_PlayerController;
class Sut_Dat_SmoothCameraFollow;

// What a contestant is doing, as its animator shows it.
enum class SutDatAni { None, Idle_InGame, Run, Dead, Dance_Win };
// The animator state of each (the humanoid's dance plays "Dance_Win").
std::string_view SutDatStateName(SutDatAni ani);

using Sut_Dat_TouchRotateSingle = TouchRotateSingle;

class Sut_Dat_PlayerBase : public engine::Behaviour {
  public:
    bool isDie = false;
    bool isWin = false;
    SutDatAni ani = SutDatAni::None;
    SutDatAni ani_Apply = SutDatAni::None;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> tran_Rotate;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::CapsuleCollider> myCollider;
    engine::Ref<SoundObject> audio_Run, audio_Fall, audio_HitBySnowBall;

    // Plays an animator state (a state already playing goes on).
    void Play(SutDatAni state);
    virtual void Dead() {}
    void Awake() override;
};

class Sut_Dat_MyPlayer : public Sut_Dat_PlayerBase {
  public:
    bool isCanControl = false;
    bool isRebornByAds = false;
    engine::Vec3 moveDirection{0, 0, 1};
    float timeMove = 0.0f;
    float speed = 5.0f;
    engine::Ref<Sut_Dat_PlayerController> controller;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};

// A brick record of the revive placement, and one connected piece of floor.
struct Brick {
    engine::Ref<engine::GameObject> brick;
    int sl_ketnoi = 0;
    engine::Ref<Sut_Dat_Brick> script;
};
struct MangBrick {
    std::vector<engine::Ref<engine::GameObject>> brick;
    int slLienKet = 0;
};

class Sut_Dat_PlayerController : public engine::Behaviour {
  public:
    static inline engine::Ref<Sut_Dat_PlayerController> instance;

    bool isControl = false;
    bool isFall = false;
    engine::Ref<Sut_Dat_MyPlayer> myPlayer;
    engine::Ref<Sut_Dat_SmoothCameraFollow> SMF;
    std::vector<Brick> bricks;
    std::vector<engine::Ref<Sut_Dat_Brick>> L_Script;  // every brick, filled by the map
    std::vector<engine::GameObject*> objBrick;
    std::vector<MangBrick> mBricks;
    std::vector<engine::Ref<engine::GameObject>> temp_Bricks;
    int temp_sl = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Sut_Dat_GameController> controller;
    float killDepth = -8.0f;  // below this a fallen body is held still
    float brickTop = 0.05f;   // height of the bricks' top face

    void Dead();
    void BringPlayerToLive();
    // Puts the player on a random brick of the largest piece left; false with no brick left.
    bool backToLastCheckPoint(bool isFall);
    void getTheList();
    void CalculateBricksConnect();
    // The largest piece (the earliest on a tie); nullptr with none.
    const MangBrick* FindArrayBrickMostConnect() const;
    void SpawnPlayerRandomAObjectInList(const MangBrick& piece);
    // How many solid bricks are left.
    int SolidBricks() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The death effects, shared by the two causes.
    void DieByImpact();
    void DieInKillZone();

  private:
    void Vibrate(int iosMs, int otherMs);
};

class Sut_Dat_SmoothCameraFollow : public engine::Behaviour {
  public:
    engine::Vec3 offset{0, -15, 8.5f};
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::GameObject> player;

    // Puts the camera where it belongs now.
    void Snap();
    void LateUpdate() override;
};

}  // namespace game
