#pragma once
// The glass game's cameras. One camera draws at a time: the follow camera behind the player;
// the fall camera, which takes over where the follow camera was when the player falls and closes
// in on the fall; and the winner camera, on a rig that turns round the player at the goal.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {
class SoundObject;
}

namespace GlassGame3 {

// Follows the player at the offset it starts with.
class ManageCamGlass : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> player;
    engine::Vec3 cameraOffset{0, 0, 0};
    float followSpeed = 500.0f;
    engine::Vec3 thatPos{0, 0, 0};
    engine::Ref<game::SoundObject> warning;  // the last-ten-seconds beep
    int warnings = 0;

    void OnPlayerGoal();
    void OnPlayerReviveComplete();
    void On10SecLeftPlayAudio();

    void Start() override;
    void LateUpdate() override;
};

// Closes in on a fall: the field of view shrinks to its floor, and is put back on a revive.
class ManageSubCamFXGlassGame : public engine::Behaviour {
  public:
    float speedZoom = 12.0f;
    float minFov = 31.0f;
    engine::Vec3 fallOffset{0, 7, -3};  // where it watches a fall from, from the falling player
    bool canActive = false;
    engine::Vec3 originPos{0, 0, 0};
    engine::Quat origiRot{1, 0, 0, 0};
    float originFov = 60.0f;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> followCamera;

    void OnPlayerFall();
    void OnPlayerRevive();

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::Camera> own_;
};

// A rig that stands on the player; after the goal it turns for a while.
class FollowPlayer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> player;
    bool canRotate = false;
    float cdRotate = 6.0f;
    float rotateSpeed = 20.0f;
    engine::Quat originQuater{1, 0, 0, 0};
    engine::Vec3 originPos{0, 0, 0};
    float originCD = 6.0f;

    void OnPlayerRevive();
    void Start() override;
    void LateUpdate() override;
};

// Shows the winner from the goal's camera post.
class ManageWonCam : public engine::Behaviour {
  public:
    engine::Vec3 originPos{0, 0, 0};
    bool canActiveWonCam = false;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> followCamera;
    engine::Ref<FollowPlayer> rig;

    void OnPlayerGoal();
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::Camera> own_;
};

}  // namespace GlassGame3
