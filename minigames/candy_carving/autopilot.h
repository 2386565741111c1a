#pragma once
// Two scripted players of candy carving, both acting through the scripted input as a person
// does.
//
// CandyAutopilot plays like a careful player: it waits until it sees the tin's lid lifted away,
// then goes round the dark outline, tapping one outline piece it can see at a time at a human pace.
// It aims at a point of the piece on screen and checks what is under that point first (the
// preview of the tap's ray), so it never taps the shape itself.
//
// CandyCarelessPlayer stabs at random near the middle of the candy, where the shape is: the
// candy cracks and breaks. Both stop tapping while a popup is up or the clock has gone from
// the screen.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace engine {
class GameObject;
}

namespace game {

class CandyAutopilot : public engine::Behaviour {
  public:
    float tapGap = 0.2f;
    float jitter = 0.06f;
    float reaction = 0.35f;
    float aimError = 3.0f;  // pixels
    int taps = 0;
    int retargets = 0;  // aims given up because the preview showed something else

    void Start() override;
    void Update() override;

  private:
    bool LidOpen();
    bool Aim(engine::GameObject& piece, engine::Vec2& screenPoint);
    engine::Rng rng_{1};
    engine::Ref<engine::GameObject> lid_;
    engine::Ref<engine::GameObject> clock_;
    engine::Vec3 lidShut_{0, 0, 0};
    std::vector<engine::Ref<engine::GameObject>> outline_;
    std::vector<engine::Vec3> aims_;
    bool looked_ = false;
    float wait_ = -1.0f;
    engine::Vec3 lastAt_{0, 0, -100};
};

class CandyCarelessPlayer : public engine::Behaviour {
  public:
    float tapGap = 0.3f;
    float reach = 0.1f;  // of the screen's width round the candy's middle
    int taps = 0;

    void Start() override;
    void Update() override;

  private:
    engine::Rng rng_{2};
    float wait_ = 0.5f;
    engine::Ref<engine::GameObject> candyCentre_;
    engine::Ref<engine::GameObject> clock_;
};

}  // namespace game
