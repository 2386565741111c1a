#pragma once
// Two scripted players of Move Stop Move, acting only through the scripted input.
//
// MsmAutopilot plays like a careful player who watches the arena: it takes the free weapon,
// taps to fight, then keeps the finger down and steers away from nearby enemies, walls and
// obstacles and across the path of any weapon flying at it; it lets go to attack only when an
// enemy stands inside its own range ring, no other enemy is close and nothing is flying at it,
// and runs again as soon as its weapon has left the hand. In the final it hunts the nearest
// enemy to bring it into range. It reads only what is on screen: the contestants standing,
// the weapons in the air and their motion, its own ring and the arena's walls.
//
// MsmCarelessPlayer takes the free weapon, taps to fight and then runs into the nearest enemy
// without ever letting go, so it never attacks.

#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

struct MsmPilotView {
    float arenaHalfSize = 13.0f;
    std::vector<engine::Vec3> obstacleCentres;
    std::vector<engine::Vec3> obstacleSizes;
    float keepAway = 6.5f;
    bool hunt = false;   // the final: there is no clock to outlast
    bool melee = false;  // swings reach only a step away: attack only when it is safe
    // The rule every player learns: for this long after the fight starts (and after a revive)
    // the enemies hold back.
    float quietSeconds = 4.0f;
};

class MsmAutopilot : public engine::Behaviour {
  public:
    MsmPilotView view;
    engine::Vec2 centre{270.0f, 420.0f};
    float dragRadius = 120.0f;
    int attacksStarted = 0;

    void Update() override;

  private:
    struct Seen {
        engine::ObjectId id{};
        engine::Vec3 position{0, 0, 0};
        engine::Vec3 velocity{0, 0, 0};
    };
    void Steer(engine::Vec3 direction);
    void LetGo();
    engine::Vec3 Threat(engine::Vec3 self, bool& danger);
    // The enemy's animator, found once per enemy.
    const engine::Animator* AnimatorOf(const engine::GameObject& enemy);
    std::vector<std::pair<engine::ObjectId, engine::Ref<engine::Animator>>> animators_;
    engine::Vec3 lastSteer_{0, 0, 1};
    bool holding_ = false;
    bool standing_ = false;
    bool wasPlaying_ = false;
    double quietUntil_ = 0.0;
    float standFor_ = 0.0f;
    float nextClick_ = 0.0f;
    std::vector<Seen> seen_;
    std::vector<Seen> scratch_;
    std::vector<Seen> enemiesSeen_;
    std::vector<Seen> enemyScratch_;
};

class MsmCarelessPlayer : public engine::Behaviour {
  public:
    engine::Vec2 centre{270.0f, 420.0f};
    void Update() override;

  private:
    bool holding_ = false;
    float nextClick_ = 0.0f;
};

}  // namespace game
