#pragma once
// Two scripted players of the snowball arena, both acting through the scripted input as a
// person does (a held finger dragged from where it went down).
//
// SutDatAutopilot plays like a careful player who watches the floor: it sees which bricks are
// still there, the snowballs' shadows and how fast each grows (so how soon it lands), and where
// the player stands. A few times a second it finds, over the solid bricks, the nearest brick that
// stays clear of every shadow when it lands, with solid bricks round it and on the largest piece
// of floor, and runs there brick by brick along a path that does not cross a shadow about to
// land; once there, it lets go and stands still.
//
// SutDatCarelessPlayer taps to start and then stands where it is, watching nothing overhead;
// once it sees a hole in the floor it runs straight into it.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class SutDatAutopilot : public engine::Behaviour {
  public:
    // What a player learns of the arena by watching: shadows grow to this scale, and the floor
    // breaks up to this far from where a snowball lands.
    float shadowFullScale = 13.5f;
    float clearance = 2.75f;
    float replanSeconds = 0.1f;
    float runSpeed = 5.0f;  // how fast the player is seen to run
    // Where the player can run at all (min x, min z, max x, max z): it stops at the arena's
    // invisible walls, which a player soon learns.
    engine::Vec4 reach{-1e9f, -1e9f, 1e9f, 1e9f};
    engine::Vec2 finger{270.0f, 300.0f};
    float dragPixels = 90.0f;

    // What it did (read by tests).
    int plans = 0;
    int moves = 0;
    int turns = 0;
    bool holding = false;
    bool lastFallback = false;
    int lastStart = -1, lastTarget = -1, reachable = 0;

    void Start() override;
    void Update() override;

  private:
    struct Seen {
        engine::Vec3 at{0, 0, 0};
        float scale = 0.0f;
        float rate = 0.0f;  // growth per second, as watched
        bool shown = false;
    };
    void Watch();
    void Plan();
    void Steer();
    void Press(engine::Vec2 at);
    float Harm(engine::Vec3 at) const;
    void Face(engine::Vec3 me, engine::Vec3 facing);
    void LetGo();
    int NearestBrick(engine::Vec3 at, bool solidOnly) const;

    std::vector<engine::Ref<engine::GameObject>> bricks_;  // every brick's visible part
    std::vector<engine::Vec3> centres_;
    std::vector<std::vector<int>> around_;  // neighbours by position
    std::vector<std::vector<int>> near_;    // the bricks round each
    std::vector<std::vector<int>> wide_;    // and a ring further
    std::vector<engine::Ref<engine::GameObject>> shadows_;
    std::vector<Seen> seen_;
    std::vector<char> solid_;
    std::vector<char> future_;  // still there once the seen snowballs land
    std::vector<float> cost_;
    std::vector<int> from_;
    std::vector<int> piece_;
    std::vector<int> pieceSize_;
    std::vector<int> order_;
    std::vector<int> path_;
    int target_ = -1;
    float planClock_ = 0.0f;
    float tapClock_ = 0.0f;
    float anchorClock_ = 0.0f;
    bool turning_ = false;
    engine::Vec2 turnTo_{0, 1};
    bool ready_ = false;
};

class SutDatCarelessPlayer : public engine::Behaviour {
  public:
    engine::Vec2 finger{270.0f, 300.0f};
    float dragPixels = 90.0f;
    int taps = 0;
    bool running = false;  // heading for a hole

    void Start() override;
    void Update() override;

  private:
    std::vector<engine::Ref<engine::GameObject>> bricks_;  // every brick's visible part
    std::vector<engine::Vec3> centres_;
    float clock_ = 0.0f;
    float anchorClock_ = 0.0f;
    bool turning_ = false;
    engine::Vec2 turnTo_{0, 1};
    bool holding_ = false;
};

}  // namespace game
