#pragma once
// The other contestants on the bridge. A bot walks to the nearer start post, takes its own pace
// for this life, then jumps pair to pair on a timer: on a pair nobody has shown it guesses, on a
// known pair it takes the holding pane. A bot that lands on a breaking pane breaks it and
// falls, and is back at its start some seconds later. Bots never end the play; they show the
// player which panes hold.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {
class SoundObject;
}

namespace GlassGame3 {

class ManageGlassObj;

class ManageBotGlass : public engine::Behaviour {
  public:
    enum Sound : int { kSoundFall = 0, kSoundLandGlass = 1, kSoundSplash = 2 };

    float unitMoveSpeed = 60.0f;
    float originSpeed = 60.0f;
    float baseRate = 1.0f;
    float jumpRate = 1.0f;
    float delayJump = 0.0f;
    float jumpStartVelocityY = 7.7f;
    float jumpDuration = 0.7f;
    float comebackBase = 3.5f;
    float waterY = -14.0f;
    bool jumping = false;
    engine::Vec3 startPost{0, 0, 0};
    engine::Ref<engine::GameObject> startPoint;
    engine::Vec3 postOffset{0, 0, 0};           // where behind the post this bot waits its turn
    engine::Ref<engine::GameObject> nextGlass;  // a pair, or the goal
    engine::Ref<engine::GameObject> lastSave;
    engine::Ref<ManageGlassObj> startGround;
    bool canJump = false;
    bool isGameStart = false, isGameOver = false, isGoal = false, isDeath = false;
    bool canFX = true, canSound = true;
    engine::Ref<engine::Animator> animator;
    engine::Ref<game::SoundObject> sound;
    int jumpsMade = 0, falls = 0, safeLandings = 0;

    void OnGameStart();
    void OnPlayerRivive();
    bool IsFalling() const { return falling_; }

    void Start() override;
    void Update() override;

  private:
    void TryJump(float dt);
    void ChooseLanding();
    void Fly(float dt);
    void Land();
    void BreakUnder(engine::GameObject* pane);
    void FallStep(float dt);
    void WalkToPost(float dt);
    engine::Routine Comeback();
    engine::GameObject* FirstPair() const;

    engine::Vec3 flightFrom_{0, 0, 0}, flightTo_{0, 0, 0};
    float flightT_ = 0.0f, flightVy_ = 0.0f, flightY_ = 0.0f;
    engine::Ref<engine::GameObject> flightTarget_;
    bool falling_ = false;
    bool splashed_ = false;
    float fallVy_ = 0.0f;
};

// Takes as many of the scene's bots as the level has: the rest leave the bridge.
class ManageGenBotGlass : public engine::Behaviour {
  public:
    int numOfBot = 0;
    std::vector<engine::Ref<ManageBotGlass>> bots;  // every bot of the scene, hidden ones too
    int hidden = 0;
    void Start() override;

  private:
    engine::Routine HideSurplus();
};

}  // namespace GlassGame3
