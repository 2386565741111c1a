#pragma once
// Two scripted players of the Craft runner, both acting through the scripted input as a person
// does (hold a finger down to run, drag it to steer, lift it to stop).
//
// CraftAutopilot looks down the course as it is drawn: the blades (where they are, which way
// and how fast they have been seen to move, and the groove that shows how far they slide), the
// floor and its edges, the push pads and the jump pads. For the next blade it picks the nearest
// lane it can reach before the blade's band and cross without the blade reaching it, and waits
// short of the band when no lane is clear yet (stepping back if it crept in). It keeps off push
// pads and floor edges and runs straight over jump pads. A new touch rests a few frames before
// it drags, since the drag is measured from where the finger went down.
//
// CraftCarelessPlayer holds the finger down and never steers: it runs straight down the middle
// into the first blade.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CraftAutopilot : public engine::Behaviour {
  public:
    float margin = 0.2f;  // beyond the touching distance
    float slack = 0.08f;  // seconds added before and after a crossing
    engine::Vec2 finger{270.0f, 300.0f};
    float dragRadius = 90.0f;
    float waitRoom = 1.8f;  // stops this far short of a blade's band
    bool holding = false;
    int stops = 0;  // times it waited for a blade

    void Update() override;

  private:
    struct Blade {
        engine::Ref<engine::GameObject> object;
        float z = 0.0f;
        float reachX = 0.0f;  // how far from its centre it kills, across the track
        float reachZ = 0.0f;  // and along it
        float slide = 0.0f;   // it slides between -slide and +slide
        float lastX = 0.0f;
        float speed = 0.0f;  // seen
        int dir = 0;         // seen: -1, 0 (not yet) or +1
        bool seen = false;
    };
    struct Box {
        float x0, x1, z0, z1;
    };
    void Gather();
    void Watch(float dt);
    float PredictX(const Blade& blade, float t) const;
    bool LaneClear(const Blade& blade, float lane, engine::Vec3 at, float speed, float delay) const;
    bool LaneOnFloor(float lane, float z0, float z1) const;
    bool LaneOffPads(float lane, float z0, float z1) const;
    void Steer(engine::Vec3 at, float lane, bool straight, bool sharp);
    void Drive(engine::Vec2 heading);
    void Lift();

    bool gathered_ = false;
    int heldFrames_ = 0;
    std::vector<Blade> blades_;
    std::vector<Box> floors_;
    std::vector<Box> pads_;
    std::vector<Box> jumps_;
    float lane_ = 0.0f;
    float runnerRadius_ = 0.35f;
    float speed_ = 8.5f;
};

class CraftCarelessPlayer : public engine::Behaviour {
  public:
    engine::Vec2 finger{270.0f, 300.0f};
    void Update() override;

  private:
    bool holding_ = false;
};

}  // namespace game
