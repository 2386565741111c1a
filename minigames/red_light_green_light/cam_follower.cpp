/*
 * Moves the camera rig to one of two poses and switches the home screen's parts to match. Setting
 * `state` to home or skin starts a glide; LateUpdate then covers a share of the remaining way each
 * frame, snaps to the pose at the end and puts `state` back to rest. Start requests the home pose,
 * so the first glide needs no outside call.
 */
#include "minigames/red_light_green_light/cam_follower.h"

#include <algorithm>
#include <cmath>

#include "minigames/red_light_green_light/home_players.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace game {
namespace {

// Closer than this the glide is over; the rig is put exactly on the target.
constexpr float kArrived = 1e-3f;

}  // namespace

// A 1080 x 2340 screen has a ratio of about 2.167, which is 0.378 above kFitRatio, so the scale is
// about 1.15. A size of zero or less gives 1 instead of a division by zero.
float camFollower::ScreenFitScale(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    const float x = static_cast<float>(screenHeight) / static_cast<float>(screenWidth) - kFitRatio;
    return x > 0.0f ? 1.0f + 0.4f * x : 1.0f;
}

// At 60 frames per second each frame covers a third of what is left.
float camFollower::GlideFraction(float deltaTime) {
    // Below 20 frames per second one frame would overshoot the target.
    return std::clamp(20.0f * deltaTime, 0.0f, 1.0f);
}

engine::Transform& camFollower::Rig() const {
    engine::GameObject* rig = thisTrans.Get();
    return rig != nullptr ? rig->transform() : transform();
}

void camFollower::Start() {
    Instance = engine::Ref<camFollower>(this);
    state = kStateHome;
    euler_ = Rig().localEulerAngles();
    if (engine::Camera* camera = _camera.Get()) {
        engine::Transform& t = camera->transform();
        t.SetLocalPosition(t.localPosition() *
                           ScreenFitScale(engine::Screen::width(), engine::Screen::height()));
    }
}

void camFollower::OnDestroy() {
    // The check keeps a follower that has since taken over Instance from being cleared by an older
    // one.
    if (Instance.Get() == this) Instance.Reset();
}

void camFollower::ShowHomeParts(bool home) {
    if (engine::GameObject* piggy = txt_PiggyBank.Get()) piggy->SetActive(home);
    if (engine::GameObject* button = obj_BtnSkin.Get()) button->SetActive(home);
    if (MyPlayer_Home* player = homePlayer.Get()) {
        player->ani = home ? Ani_State::Idle : Ani_State::Dance;
        player->ReloadAnimation();
    }
}

void camFollower::SetPitch(float pitch) {
    euler_.x = pitch;
    Rig().SetLocalEulerAngles(euler_);
}

void camFollower::LateUpdate() {
    if (state != kStateHome && state != kStateSkin) return;
    const bool home = state == kStateHome;
    const engine::Vec3 target = home ? localPosition_1 : localPosition_2;
    const float angle = home ? angle_1 : angle_2;
    engine::Transform& rig = Rig();
    const engine::Vec3 from = rig.localPosition();
    if (glm::length(target - from) > kArrived) {
        const float k = GlideFraction(world().engine().clock().deltaTime());
        // Each step is a share of the rest, so the rig slows as it nears the target. For the
        // pitch, going from 350 to 10 degrees gives a remainder of 20, not -340.
        rig.SetLocalPosition(from + (target - from) * k);
        // The pitch takes the short way round.
        SetPitch(euler_.x + std::remainder(angle - euler_.x, 360.0f) * k);
        ShowHomeParts(home);
        if (glm::length(target - rig.localPosition()) > kArrived) return;
    }
    // Also reached at once when the rig already stands on the target, so the pitch and the parts
    // are still set.
    rig.SetLocalPosition(target);
    SetPitch(angle);
    ShowHomeParts(home);
    state = kStateRest;
}

}  // namespace game
