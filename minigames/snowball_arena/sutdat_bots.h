#pragma once
// The bots of the snowball arena: they stand still until the match starts, then wander between
// random points of the arena, turning away when a look-ahead ray (from above their head, 45
// degrees down ahead of them) meets a hole. They die like the player: by a snowball's impact
// zone, by dropping below the floor, or in the kill zone. A dead bot lies still for a second,
// then drops through the floor. When the player wins, every bot dances, dead or alive.
//
// Bots are dynamic bodies moved by their transform, so one that walks over a hole it did not see
// falls through it; they spawn standing on the floor's top face, above the death height.

#include <functional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class CapsuleCollider;
class GameObject;
class Rigidbody;
class World;
}  // namespace engine

namespace game {

class SoundObject;
class Sut_Dat_GameController;

class Sut_Dat_BotBehaviour : public engine::Behaviour {
  public:
    float speed = 3.0f;
    bool isMove = false;
    engine::Vec3 randomPos{0, 0, 0};
    engine::Ref<engine::Animator> animator;
    bool isDead = false;
    bool onetime = false;
    bool isWin = false;
    bool isHitBySnowBall = false;
    engine::Ref<SoundObject> Audio_Run, Audio_Fall, Audio_HitBySnowBall;
    engine::Ref<Sut_Dat_GameController> controller;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::CapsuleCollider> capsule;
    float deathHeight = 0.0f;
    float lookAheadUp = 2.0f;
    float lookAheadLength = 3.0f;
    std::uint32_t lookAheadMask = ~0u;
    float restDepth = -8.0f;  // a fallen bot is held still below this
    int retargets = 0;        // new points drawn because a hole lay ahead

    void MoveToRandomPos(engine::Vec3 position);
    void Dance();
    // Draws a new target point in the arena at the bot's height.
    void DrawRandomPos();
    bool fallStarted() const { return fallStarted_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void StartFall();
    bool fallStarted_ = false;
    float fallClock_ = -1.0f;  // seconds since the death, while lying still
    int shownState_ = 0;
};

class Sut_Dat_BotManager : public engine::Behaviour {
  public:
    static inline engine::Ref<Sut_Dat_BotManager> instance;
    // The bot template: one bot at a place.
    std::function<Sut_Dat_BotBehaviour&(engine::World&, engine::Vec3 at)> botPrefab;
    int soLuong_Bot = 0;
    std::vector<engine::Ref<Sut_Dat_BotBehaviour>> bots;
    engine::Ref<Sut_Dat_GameController> controller;
    float spawnY = 0.05f;  // the floor's top face

    void InitBot();
    void BotMove();
    void Bot_Dance();
    int AliveBots() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
