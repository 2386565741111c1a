#pragma once
// The home screen's camera rig: it glides between the home pose and the skin-choosing pose,
// sets the player's figure to Idle (home) or Dance (skins) and shows the piggy-bank balance and
// the skin button only at home. Tall phones get the camera pulled back so that they see the
// same stage as a 16:9 screen.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class MyPlayer_Home;

class camFollower : public engine::Behaviour {
  public:
    static constexpr int kStateRest = 0;
    static constexpr int kStateHome = 1;
    static constexpr int kStateSkin = 2;
    // Screens up to this height / width keep the camera where the scene put it.
    static constexpr float kFitRatio = 1.7888889f;

    static inline engine::Ref<camFollower> Instance;

    engine::Ref<engine::Camera> _camera;
    float angle_1 = 0.0f;
    engine::Vec3 localPosition_1{0, 0, 0};
    float angle_2 = 0.0f;
    engine::Vec3 localPosition_2{0, 0, 0};
    engine::Ref<engine::GameObject> thisTrans;  // the rig; its own object when left empty
    int state = kStateHome;

    // What the glide shows and hides (the home form's parts and the player's figure).
    engine::Ref<MyPlayer_Home> homePlayer;
    engine::Ref<engine::GameObject> txt_PiggyBank;  // the piggy-bank balance (its panel)
    engine::Ref<engine::GameObject> obj_BtnSkin;

    // The factor the camera's local position is scaled by on a screen of this size.
    static float ScreenFitScale(int screenWidth, int screenHeight);
    // The part of the remaining way one frame covers (never more than all of it).
    static float GlideFraction(float deltaTime);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    engine::Transform& Rig() const;
    void ShowHomeParts(bool home);
    void SetPitch(float pitch);
    // The rig's yaw and roll, kept through the glide, and its pitch as the glide left it.
    engine::Vec3 euler_{0, 0, 0};
};

}  // namespace game
