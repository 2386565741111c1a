#pragma once
// Two scripted players of Red Light Green Light, both acting through the scripted input as a
// person does.
//
// RlglAutopilot plays like a careful player who watches and listens: it holds a finger down
// while the green sign shows and the doll looks away, and lets go a safe margin before the
// song it hears ends (the doll turns when its song stops); it never holds while the red sign
// shows or the doll's head faces the track.
//
// RlglCarelessPlayer never lets go once the match has started: the doll catches it.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace game {

class RedLightGreenLight;

class RlglAutopilot : public engine::Behaviour {
  public:
    // Let go this long before the song ends.
    float safety = 0.3f;
    engine::Vec2 finger{270.0f, 260.0f};
    bool holding = false;
    int holdsStarted = 0;

    void Update() override;

  private:
    void Press(bool down);
    bool greenShown_ = false;
    bool songHeard_ = false;
};

class RlglCarelessPlayer : public engine::Behaviour {
  public:
    engine::Vec2 finger{270.0f, 260.0f};
    void Update() override;

  private:
    bool holding_ = false;
};

}  // namespace game
