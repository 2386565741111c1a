#pragma once
// The ways a finger moves the team-up player.
//
// TeamUp_JoyStick2: an on-screen joystick of the interface (a ring and a knob); its value is
// the finger's offset from the ring's centre in ring radii, zero inside the dead zone, at most
// 1 long, optionally restricted to one axis or snapped to -1, 0, 1. Inside the dead zone the
// value is zero and the knob stays centred (the knob shows the value, not the finger).
// TeamUp_DynamicJoystick: the floating variant, whose ring appears where the finger lands and
// is dragged along when the finger goes past the ring.
// TeamUp_JoyStick: a screen-wide swipe mover that moves the player straight inside the arena.
//
// All report a finger on them in TeamUp_GameManager::isTouching and stop while the game waits
// between waves or the player is down.

#include "minigames/team_up/team_up_rules.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_events.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class TeamUp_JoyStick2 : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IDragHandler,
                         public engine::IPointerUpHandler {
  public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    teamup::TeamUp_AxisOptions axisOptions = teamup::TeamUp_AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;
    engine::Ref<engine::RectTransform> baseRect;
    engine::Ref<engine::Canvas> canvas;
    engine::Vec2 input{0, 0};
    bool is1stTouch = true;

    float Horizontal() const;
    float Vertical() const;
    engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    float HandleRange() const { return handleRange; }
    float DeadZone() const { return deadZone; }

    void Start() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    // Clears the value and centres the knob (a release, or the controls being hidden).
    void ReleaseStick();
    // The screen point in the joystick rectangle's frame, relative to the ring's anchor.
    engine::Vec2 ScreenPointToAnchoredPosition(engine::Vec2 point) const;

  protected:
    virtual void HandleInput(float magnitude, engine::Vec2 normalised, float radius);
    float CanvasScale() const;
};

class TeamUp_DynamicJoystick : public TeamUp_JoyStick2 {
  public:
    float moveThreshold = 1.0f;
    engine::Ref<engine::GameObject> fakeJoystick;

    void Start() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

  protected:
    void HandleInput(float magnitude, engine::Vec2 normalised, float radius) override;
};

class TeamUp_JoyStick : public engine::Behaviour {
  public:
    static inline engine::Ref<TeamUp_JoyStick> instance;
    engine::Ref<engine::GameObject> player;
    float speed = 1.5f;
    float deadPixels = 10.0f;
    engine::Vec2 arenaMin{-2.28f, -0.55f};
    engine::Vec2 arenaMax{2.18f, 9.53f};
    bool touchStart = false;
    bool isRun = false;
    engine::Vec2 pointA{0, 0};
    engine::Vec2 pointB{0, 0};
    engine::Vec3 po{0, 0, 0};
    float x = 0.0f;
    float z = 0.0f;

    void MovePlayer(engine::Vec2 direction);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace game
