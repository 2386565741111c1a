#pragma once
// Two scripted players of the team-up game, both acting through the scripted input as a person
// does: a finger on the joystick area (the floating ring appears under it) and clicks on the
// "READY" and "PUSH" buttons.
//
// TeamUpAutopilot plays like a good player who watches the arena: it sees the circles (where
// they are and drift to, their size, the places-left number each shows), the contestants (where
// they stand, and the coloured markers of those holding a place), its own marker and the clock.
// It runs for the circle with free places it can reach first, stays near its middle, comes back
// when pushed out, and when every circle is full it shoves a member out and takes the place.
//
// TeamUpCarelessPlayer presses READY and then wanders away from the circles: the clock runs
// out with it outside every circle.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace game {

class TeamUp_Circle;
class TeamUpGamePlayForm;

class TeamUpAutopilot : public engine::Behaviour {
  public:
    // Where the finger goes down (screen pixels, origin bottom-left) and how far it drags.
    engine::Vec2 anchor{270.0f, 230.0f};
    float dragPixels = 55.0f;
    // Stay within this part of the circle's radius; come back beyond it.
    float settleFraction = 0.35f;
    // Holding a place, step away from a contestant without one closer than this, as long as
    // the step stays within dodgeRoom radii of the middle.
    float dodgeReach = 0.3f;
    float dodgeRoom = 0.75f;
    // Wait outside the chosen circle (this many radii from its middle) until this many seconds
    // are left, then go in (shoving a member out when the circle is full).
    float waitFraction = 1.25f;
    float enterSeconds = 1.5f;
    float shoveSeconds = 2.8f;
    float walkSpeed = 1.4f;  // how fast the player is seen to walk
    int punches = 0;
    int readyClicks = 0;

    void Update() override;

  private:
    void Steer(engine::Vec3 direction);
    void LetGo();
    TeamUp_Circle* Choose(engine::Vec3 at, float secondsLeft);
    float SecondsToEnd(const TeamUpGamePlayForm& form);
    bool holding_ = false;
    bool pressed_ = false;
    float nextPunchAt_ = 0.0f;
    int lastShown_ = -1;
    float shownSince_ = 0.0f;
    float nextReadyAt_ = 0.0f;
    engine::Ref<TeamUp_Circle> aim_;
};

class TeamUpCarelessPlayer : public engine::Behaviour {
  public:
    engine::Vec2 anchor{270.0f, 230.0f};
    float dragPixels = 55.0f;

    void Update() override;

  private:
    bool readied_ = false;
    int heldFrames_ = 0;
    float nextReadyAt_ = 0.0f;
};

}  // namespace game
