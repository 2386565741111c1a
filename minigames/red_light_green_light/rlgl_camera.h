#pragma once
// The camera of Red Light Green Light: behind and above the player, looking down the track.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace game {

class PlayerBase;

class RlglCameraFollow : public engine::Behaviour {
  public:
    engine::Ref<PlayerBase> target;
    engine::Vec3 offset{0.0f, 7.5f, -11.0f};
    float lookAhead = 9.0f;
    float followSpeed = 6.0f;  // fraction of the way per second (clamped to the whole way)

    void Start() override;
    void LateUpdate() override;

  private:
    void Place(float fraction);
};

}  // namespace game
