#pragma once
// Two scripted players of the glass bridge, both acting only through the scripted input.
//
// GlassAutopilot plays like a player who watches: it remembers every pane it saw break (the
// other one of that pair holds), every pane it saw a bot stand on, and the pane it saw blink
// after buying a hint. On a pair it knows nothing about it waits a while for the bots to show
// the way, then buys a hint when the hint button is lit, and otherwise guesses. It walks to a
// take-off point a jump's length from the pane it wants and jumps, with the joystick and the
// jump button or with swipes, whichever scheme it chose (drawn once per run).
//
// GlassCarelessPlayer jumps the moment it can, in a random direction, and never learns.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace game {
class AdOverlay;
}

namespace GlassGame3 {

class GlassGamePlayForm;
class ManagePlayerGlass;

class GlassAutopilot : public engine::Behaviour {
  public:
    // A jump from standing covers about this much ground (a player learns it on the first try).
    float jumpReach = 4.05f;
    float waitForBots = 12.0f;
    float timeMargin = 25.0f;
    int scheme = -1;           // -1: drawn from the run's seed; 0 joystick and jump; 1 swipe
    bool preferSwipe = false;  // the scheme it picks when it may choose
    bool useSwipe = false;     // the scheme in use
    int hintsBought = 0;
    int guesses = 0;
    int jumpsMade = 0;

    // What it knows of pair k: -1 nothing, else the holding child (0 or 1).
    int Known(int pair) const;

    void Awake() override;
    void Update() override;

  private:
    enum class Phase { Idle, Walk, Jumping, Airborne };
    void Observe();
    bool Press(const char* element, int finger);
    void Steer(engine::Vec2 direction);  // world x/z direction, zero to let go
    void Release();
    bool PlayerStanding() const { return stillTime_ > 0.08f; }
    void TrackPlayer(float dt);
    void JumpSwipe();
    int PairUnderPlayer() const;
    float ClockLeft() const;
    bool BotsMayShow(int pair) const;
    bool HintLit() const;

    engine::Rng rng_{1};
    std::vector<int> known_;
    std::vector<float> botStill_;  // seconds each bot has stood where it is
    std::vector<engine::Vec3> botLast_;
    Phase phase_ = Phase::Idle;
    int target_ = -2;       // pair aimed at (count = the goal)
    int targetChild_ = -1;  // pane aimed at
    float waited_ = 0.0f;
    float hintWait_ = 0.0f;
    float phaseTime_ = 0.0f;
    float panelCooldown_ = 0.0f;
    bool holding_ = false;
    bool startTapped_ = false;
    int aimFrames_ = 0;
    int hintPair_ = -1;
    engine::Vec2 swipeAnchor_{0, 0};
    engine::Vec2 swipeDir_{0, 1};
    float swipeTravel_ = 0.0f;
    float lastY_ = 0.0f;
    float stillTime_ = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> bots_;
    float nextBotSearch_ = 1.0f;
    float sinceStart_ = 0.0f;
    engine::Ref<game::AdOverlay> adOverlay_;
    bool overlaySearched_ = false;
};

class GlassCarelessPlayer : public engine::Behaviour {
  public:
    int jumpsMade = 0;
    void Awake() override;
    void Update() override;

  private:
    engine::Rng rng_{7};
    float cooldown_ = 0.0f;
    bool holding_ = false;
    int step_ = 0;
    engine::Vec2 direction_{0, 1};
};

}  // namespace GlassGame3
