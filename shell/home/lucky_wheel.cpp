/*
 * Spins a wheel to a sector chosen beforehand and keeps a pointer ticking along with it. OnSpin
 * fixes the final angle and hands the turn to a tween, while Update reads the wheel's current
 * angle each frame, so the pointer follows the wheel whatever moves it. The functions that turn an
 * angle into a sector or a pointer tilt need no instance and go through Normalise first.
 */
#include "shell/home/lucky_wheel.h"

#include <cmath>

#include "platform/anim/tween_transform.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace game {

float LuckyWheelController::Normalise(float angle) {
    // fmod keeps its input's sign, so -30 stays -30 until the shift makes it 330. A tiny negative
    // such as -1e-6 rounds to exactly 360 when shifted, which the return turns into 0.
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

int LuckyWheelController::IndexRewardForAngle(float angle) {
    // 359.9995 plus the thousandth floors to 360; without the modulo that would give sector 8.
    const int whole = static_cast<int>(std::floor(Normalise(angle) + 1e-3f)) % 360;
    return whole / static_cast<int>(kSectorDegrees);
}

int LuckyWheelController::PointForAngle(float angle) {
    const float a = Normalise(angle);
    for (int k = 0; k < kSectors; ++k) {
        const float start = kSectorDegrees * static_cast<float>(k);
        if (start <= a && start + kPegDegrees > a) return k;
    }
    return -1;
}

float LuckyWheelController::PointerAngleOnPeg(float wheelAngle, int sector) {
    const float into = Normalise(wheelAngle) - kSectorDegrees * static_cast<float>(sector);
    // 0.0625 is 1 / kPegDegrees, so the push falls evenly from 65 at the peg's start to 0 at its
    // end: 4 degrees in gives 0.75 * 65 = 48.75. The two must change together.
    return (into * -0.0625f + 1.0f) * kPointerPush;
}

float LuckyWheelController::WheelAngle() const {
    const engine::GameObject* wheel = Wheel.Get();
    return wheel != nullptr ? wheel->transform().localEulerAngles().z : 0.0f;
}

int LuckyWheelController::GetIndexReward() const {
    return IndexRewardForAngle(WheelAngle());
}

int LuckyWheelController::GetPoint() const {
    return PointForAngle(WheelAngle());
}

int LuckyWheelController::GetRandomAngleReward(int indexReward) const {
    const int start = static_cast<int>(kSectorDegrees) * indexReward;
    return engine::Random::Range(start + 1, start + 45);  // upper bound excluded: up to 44
}

void LuckyWheelController::OnEnable() {
    if (engine::GameObject* wheel = Wheel.Get()) {
        wheel->transform().SetLocalEulerAngles(
            {0, 0, static_cast<float>(engine::Random::Range(0, 360))});
    }
}

void LuckyWheelController::OnSpin(int indexReward, std::function<void(int)> onComplete) {
    engine::GameObject* wheel = Wheel.Get();
    // A refused call returns without calling onComplete.
    if (indexReward < 0 || indexReward >= kSectors || wheel == nullptr) {
        engine::Log::Error("Lỗi: the wheel cannot spin to sector {}", indexReward);
        return;
    }
    spinning_ = true;
    // A stop at 100 becomes 100 - 2160 = -2060, which reads back as 100.
    const float target = static_cast<float>(GetRandomAngleReward(indexReward)) - kFullTurns;
    // The callback runs seconds later, when this object may be gone, so it holds a Ref that it can
    // test.
    const engine::Ref<LuckyWheelController> self(this);
    engine::DOLocalRotate(wheel->transform(), {0, 0, target}, kSpinSeconds,
                          engine::RotateMode::FastBeyond360)
        .SetEase(rotateCurve)
        .OnComplete([self, indexReward, onComplete = std::move(onComplete)] {
            if (!self) return;
            auto finish = [self, indexReward, onComplete] {
                // Cleared before the callback, so onComplete already sees isSpinning() as false.
                if (self) self->spinning_ = false;
                if (onComplete) onComplete(indexReward);
            };
            const float angle = self->WheelAngle();
            const float pegStart = kSectorDegrees * static_cast<float>(indexReward);
            engine::GameObject* w = self->Wheel.Get();
            // In sector 2 a stop at 100 lies on the peg (90 to 106), so the wheel eases on to 106,
            // where the push is 0 and the sector is still 2.
            if (w != nullptr && angle > pegStart && angle < pegStart + kPegDegrees) {
                engine::DOLocalRotate(w->transform(), {0, 0, pegStart + kPegDegrees},
                                      kEaseOnSeconds, engine::RotateMode::FastBeyond360)
                    .SetEase(engine::Ease::InOutQuad)
                    .OnComplete(finish);
            } else {
                finish();
            }
        });
}

void LuckyWheelController::Update() {
    engine::GameObject* arrow = Arrow.Get();
    if (arrow == nullptr) return;
    const float angle = WheelAngle();
    const int peg = PointForAngle(angle);
    if (peg >= 0) {
        arrow->transform().SetLocalEulerAngles({0, 0, PointerAngleOnPeg(angle, peg)});
        return;
    }
    float current = arrow->transform().localEulerAngles().z;
    // A tilt of -10 reads back as 350; unshifted, it would decay to 262.5 instead of -7.5. The
    // pointer loses a quarter of its tilt per frame.
    if (current > 180.0f) current -= 360.0f;
    arrow->transform().SetLocalEulerAngles({0, 0, current * 0.75f});
}

void AutoRotate::Update() {
    engine::GameObject* target = m_transform ? m_transform.Get() : &gameObject();
    target->transform().Rotate(engine::Vec3{0, 0, angle});
}

}  // namespace game
