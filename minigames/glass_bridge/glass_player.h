#pragma once
// The player on the glass bridge, and the on-screen joystick it is steered by.
//
// Control scheme 1 walks by the joystick (the player turns to the drag's direction and walks
// forward while on the ground) and jumps by the jump button; scheme 2 steers by a one-finger
// swipe and jumps once per landing when the swipe is longer than a third of the screen. The
// player breaks a pane it lands on if that pane breaks, falls, and is revived at the start line.

#include "common/singleton.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {
class SoundObject;
}

namespace GlassGame3 {

class ManageGlassObj;

// A finger anywhere on the screen but the buttons: its drag is the joystick's direction.
class GlassJoystick : public engine::Behaviour {
  public:
    float radius = 90.0f;  // pixels of drag for a full push
    float deadZone = 0.12f;
    bool touching = false;
    bool firstTouchDone = false;
    engine::Vec2 startPos{0, 0};
    engine::Vec2 currentPos{0, 0};
    engine::Ref<engine::GameObject> joyBase, joyKnob;  // drawn where the finger is
    int drags = 0;

    // The drag as a direction of length 0..1 (zero when released).
    engine::Vec2 Direction() const;
    // Game time the finger last came up (far in the past before that).
    double releasedAt() const { return releasedAt_; }
    void Update() override;

  private:
    void Draw();
    int fingerId_ = -1;
    double releasedAt_ = -1e9;
};

class ManagePlayerGlass : public game::Singleton<ManagePlayerGlass> {
  public:
    enum Sound : int { kSoundFall = 0, kSoundLandGlass = 1, kSoundJump = 2, kSoundSplash = 3 };

    float moveSpeed = 3.0f;
    float forceUp = 5.0f, ratioForceMove = 0.85f, ratioForceUp = 1.25f;
    float detectGround = 0.22f;
    float limitTimeStay = 6.0f;
    float cdTime = 0.0f;
    float landClampSpeed = 0.3f;
    float minForceDistance = 0.03f;
    float jumpSwipe = 0.3f;
    float jumpCarry = 0.6f;  // seconds after letting go of the stick a jump still goes forward
    engine::Vec3 startPost{0, 0, 0};
    engine::Vec3 revivePost{0, 0, 0};
    engine::Ref<ManageGlassObj> nextGlass;
    engine::Ref<ManageGlassObj> startGround;
    bool isGameStart = false;
    bool isOnGround = false;
    bool canJump = true;
    bool canJumpTest = true;
    bool canFX = true;
    bool canFxHint = true;
    bool canSoundOnGlass = true;
    bool isGoal = false;
    bool isNewControl = false;  // scheme 2
    bool isTestUnit = false;    // swipe steering instead of the joystick's
    bool isFalling = false;     // fell in this life, not yet revived
    engine::Ref<GlassJoystick> joyControl;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Animator> animator;
    engine::Ref<game::SoundObject> sound;
    engine::Ref<game::SoundObject> audioMove;
    engine::Ref<engine::GameObject> figure;  // the visible body, turned to the steering
    int jumps = 0, falls = 0, revives = 0, hintsAsked = 0, hintsGiven = 0, panesBroken = 0;

    void Jump();
    void PlayerUseHint();
    void Revive();
    void GotShot();
    void SetPlayerWon();
    void SwitchControl();
    void ChangeControl();
    // The pair ahead at the start line.
    ManageGlassObj* FirstPair() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void ProbeGround();
    void Linger(float dt);
    void SteerByJoystick(float dt);
    void SteerBySwipe(float dt);
    void ReportFall();
    void Footsteps(bool on);
    void Face(engine::Vec3 direction);
    void ActiveHint();
    void OnPlayerGotGoal();
    bool swiping_ = false;
    engine::Vec2 swipeStart_{0, 0};
    engine::Vec2 swipeCurrent_{0, 0};
    bool footsteps_ = false;
};

}  // namespace GlassGame3
