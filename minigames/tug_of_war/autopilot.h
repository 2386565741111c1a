#pragma once
// Two scripted players of the tug of war, both acting through the scripted input as a person
// does.
//
// TugAutopilot plays like an attentive player: it presses START once the start panel shows,
// then watches the gauge on screen (where the needle is, where the green band's edges are) and
// taps at a human rate (at most about eight taps a second, with some jitter) to keep the needle
// inside the band, leaning towards the gauge's middle (wherever the band jumps next, the needle
// then has less far to go), never tapping when a tap would carry the needle past the band's
// top. It learns how far one tap lifts the needle from what it sees after its own taps.
//
// TugCarelessPlayer presses START and then mashes steadily, each tap at a random moment around
// its mean rate, without looking at the gauge: the needle stays pinned near the top, out of the
// band most of the time.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace game {

// What a player reads off the gauge: levels in per cent of the gauge's height on screen.
struct GaugeReading {
    bool valid = false;
    float needle = 0;
    float bandBot = 0;
    float bandTop = 0;
};
// Reads the scene's gauge from the screen positions of its parts.
GaugeReading ReadGauge();

class TugAutopilot : public engine::Behaviour {
  public:
    float minTapGap = 0.13f;
    float tapJitter = 0.04f;
    float margin = 6.0f;  // per cent kept from the band's edges
    float lean = 1.0f;    // how far inside the band it leans towards the gauge's middle, 0..1
    engine::Vec2 finger{200.0f, 360.0f};
    int taps = 0;
    // How far one tap lifts the needle, as last seen.
    float riseSeen = 10.0f;

    void Update() override;

  private:
    float sinceTap_ = 10.0f;
    float gap_ = 0.15f;
    float before_ = -1.0f;  // the needle just before the last tap, until the rise is seen
    bool startPressed_ = false;
};

class TugCarelessPlayer : public engine::Behaviour {
  public:
    float tapRate = 8.0f;  // taps per second on average
    engine::Vec2 finger{200.0f, 360.0f};
    int taps = 0;

    void Update() override;

  private:
    float wait_ = 0.0f;
    bool startPressed_ = false;
};

}  // namespace game
