#pragma once
// A prize wheel of 8 sectors of 45 degrees with a ticking pointer. Sector k spans wheel angles
// 45k to 45k + 45; its first 16 degrees are the peg that pushes the pointer. The wheel turns
// about its local z axis; its angle is read back in [0, 360).

#include <functional>
#include <memory>

#include "platform/anim/ease.h"
#include "platform/core/behaviour.h"

namespace game {

class LuckyWheelController : public engine::Behaviour {
  public:
    static constexpr int kSectors = 8;
    static constexpr float kSectorDegrees = 45.0f;
    static constexpr float kPegDegrees = 16.0f;
    static constexpr float kPointerPush = 65.0f;
    static constexpr float kSpinSeconds = 10.0f;
    static constexpr float kFullTurns = 2160.0f;  // six turns
    static constexpr float kEaseOnSeconds = 2.0f;

    engine::Ref<engine::GameObject> Wheel;
    engine::Ref<engine::GameObject> Arrow;
    std::shared_ptr<const engine::AnimationCurve> rotateCurve =
        std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::EaseInOut());

    // The sector an angle (degrees, any range) lies in, 0..7. Angles are taken in whole
    // degrees; the read-back of a set angle may fall a hair short (44.99998 for 45), so a
    // thousandth of a degree counts as the next whole degree.
    static int IndexRewardForAngle(float angle);
    // The sector whose peg the angle lies on, or -1.
    static int PointForAngle(float angle);
    // The pointer's angle while the wheel's angle lies on the peg of `sector`.
    static float PointerAngleOnPeg(float wheelAngle, int sector);
    // Wraps to [0, 360).
    static float Normalise(float angle);

    float WheelAngle() const;
    int GetIndexReward() const;
    int GetPoint() const;
    // A whole number of degrees inside the sector, clear of its edges: 45i + 1 .. 45i + 44.
    int GetRandomAngleReward(int indexReward) const;
    // Six full turns onto a random angle of the sector, then `onComplete(indexReward)`; a stop
    // on the peg eases on past it first. An index outside 0..7 is logged and nothing turns.
    void OnSpin(int indexReward, std::function<void(int)> onComplete);
    bool isSpinning() const { return spinning_; }

    void OnEnable() override;
    void Update() override;

  private:
    bool spinning_ = false;
};

// Spins its object by `angle` degrees about z every frame (per frame, not per second).
class AutoRotate : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> m_transform;
    float angle = 1.0f;

    void Update() override;
};

}  // namespace game
