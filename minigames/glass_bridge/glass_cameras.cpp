/*
 * Switches the view between three cameras in answer to the glass game's events. Start methods
 * record the starting poses, lens and offsets, turn the fall and winner cameras off and subscribe;
 * the handlers then change which camera is enabled, and the LateUpdate methods move and aim from
 * the player's current position. A fall passes the view from the follow camera to the fall camera,
 * a revive passes it back, and the goal passes it to the winner camera and later starts its rig
 * turning.
 */
#include "minigames/glass_bridge/glass_cameras.h"

#include <algorithm>

#include "common/timer.h"
#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_events.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "shell/core/sound.h"

namespace GlassGame3 {
namespace {

// Accepts null, so callers can pass a reference's target unchecked, and leaves a camera already in
// the wanted state alone, so two handlers may both turn off the same one.
void Enable(engine::Camera* camera, bool on) {
    if (camera != nullptr && camera->enabled() != on) camera->SetEnabled(on);
}

}  // namespace

// --- ManageCamGlass ----------------------------------------------------------------------

void ManageCamGlass::Start() {
    if (!player) player = engine::Ref<engine::GameObject>(world().FindWithTag("player"));
    if (engine::GameObject* p = player.Get()) {
        // The offset comes from where the two objects stand now, so both must be in their starting
        // places before this runs.
        cameraOffset = transform().position() - p->transform().position();
        thatPos = transform().position();
    }
    // The event hub can outlive this component, so the handlers hold a checked reference and do
    // nothing once it is gone.
    const engine::Ref<ManageCamGlass> self(this);
    Events().OnPlayerReviveComplete.Add(this, [self] {
        if (self) self->OnPlayerReviveComplete();
    });
    Events().On10secLeft.Add(this, [self] {
        if (self) self->On10SecLeftPlayAudio();
    });
    Events().OnGoal.Add(this, [self] {
        if (self) self->OnPlayerGoal();
    });
}

void ManageCamGlass::LateUpdate() {
    const engine::GameObject* p = player.Get();
    if (p == nullptr) return;
    thatPos = p->transform().position() + cameraOffset;
    // The clamp keeps a long frame from overshooting. At speed 500 a 0.016 s frame gives 8, cut to
    // 1, so the camera lands on its target; only frames under 0.002 s leave it trailing.
    const float k = std::clamp(engine::Time::deltaTime() * followSpeed, 0.0f, 1.0f);
    transform().SetPosition(engine::Lerp(transform().position(), thatPos, k));
}

void ManageCamGlass::OnPlayerGoal() {
    Enable(gameObject().GetComponent<engine::Camera>(), false);
}

void ManageCamGlass::OnPlayerReviveComplete() {
    if (const engine::GameObject* p = player.Get()) {
        thatPos = p->transform().position() + cameraOffset;
        // Jumps straight to the revived player instead of easing across the gap.
        transform().SetPosition(thatPos);
    }
}

void ManageCamGlass::On10SecLeftPlayAudio() {
    // Counts the warning even when there is no sound to play.
    ++warnings;
    if (game::SoundObject* s = warning.Get()) s->PlaySound(0);
}

// --- ManageSubCamFXGlassGame ---------------------------------------------------------------

void ManageSubCamFXGlassGame::Start() {
    originPos = transform().position();
    origiRot = transform().rotation();
    own_ = engine::Ref<engine::Camera>(gameObject().GetComponent<engine::Camera>());
    if (engine::Camera* camera = own_.Get()) {
        originFov = camera->fieldOfView;
        Enable(camera, false);
    }
    const engine::Ref<ManageSubCamFXGlassGame> self(this);
    Events().OnPlayerFall.Add(this, [self] {
        if (self) self->OnPlayerFall();
    });
    Events().OnPlayerReviveComplete.Add(this, [self] {
        if (self) self->OnPlayerRevive();
    });
}

void ManageSubCamFXGlassGame::OnPlayerFall() {
    // Take over from above the fall, clear of the platform's edge, then close in.
    if (engine::Camera* follow = followCamera.Get()) {
        // This rotation lasts only if there is no player; otherwise LookAt below replaces it.
        transform().SetRotation(follow->transform().rotation());
        Enable(follow, false);
    }
    if (const engine::GameObject* p = player.Get()) {
        // With the default offset, a player at (2, 0, 10) is watched from (2, 7, 7).
        transform().SetPosition(p->transform().position() + fallOffset);
        transform().LookAt(p->transform().position());
    }
    Enable(own_.Get(), true);
    canActive = true;
}

void ManageSubCamFXGlassGame::OnPlayerRevive() {
    engine::Camera* camera = own_.Get();
    Enable(camera, false);
    canActive = false;
    // The zoom narrows the lens frame by frame, so without this the next fall would begin already
    // zoomed in.
    if (camera != nullptr) camera->fieldOfView = originFov;  // its own starting value
    transform().SetPositionAndRotation(originPos, origiRot);
    Enable(followCamera.Get(), true);
}

void ManageSubCamFXGlassGame::LateUpdate() {
    if (!canActive) return;
    if (const engine::GameObject* p = player.Get()) {
        transform().LookAt(p->transform().position() + engine::Vec3{0, 0.8f, 0});
    }
    if (engine::Camera* camera = own_.Get()) {
        // Each step starts from the last frame's result, so the zoom builds up until the revive
        // resets it.
        camera->fieldOfView =
            ZoomStep(camera->fieldOfView, speedZoom, engine::Time::deltaTime(), minFov);
    }
}

// --- FollowPlayer --------------------------------------------------------------------------

void FollowPlayer::Start() {
    originQuater = transform().rotation();
    originPos = transform().position();
    originCD = cdRotate;
    const engine::Ref<FollowPlayer> self(this);
    Events().OnPlayerReviveComplete.Add(this, [self] {
        if (self) self->OnPlayerRevive();
    });
}

void FollowPlayer::LateUpdate() {
    if (const engine::GameObject* p = player.Get())
        transform().SetPosition(p->transform().position());
    if (!canRotate) return;
    const float dt = engine::Time::deltaTime();
    cdRotate -= dt;
    // The frame that ends the countdown still turns below. With the defaults and 0.5 s frames,
    // twelve turns of 10 degrees make 120.
    if (cdRotate <= 0.0f) canRotate = false;
    const engine::Vec3 e = transform().eulerAngles();
    transform().SetEulerAngles({e.x, e.y + dt * rotateSpeed, e.z});
}

void FollowPlayer::OnPlayerRevive() {
    // The position holds only until the next LateUpdate puts the rig back on the player; the
    // rotation stays reset.
    transform().SetPositionAndRotation(originPos, originQuater);
    canRotate = false;
    cdRotate = originCD;
}

// --- ManageWonCam --------------------------------------------------------------------------

void ManageWonCam::Start() {
    originPos = transform().position();
    own_ = engine::Ref<engine::Camera>(gameObject().GetComponent<engine::Camera>());
    Enable(own_.Get(), false);
    const engine::Ref<ManageWonCam> self(this);
    Events().OnGoal.Add(this, [self] {
        if (self) self->OnPlayerGoal();
    });
}

void ManageWonCam::OnPlayerGoal() {
    // Without a goal or a camera post the camera keeps its place but still takes over the view.
    if (GoalGlassObj* goal = GoalGlassObj::Instance()) {
        if (engine::GameObject* post = goal->wonCamPost.Get()) {
            transform().SetPosition(post->transform().position());
        }
    }
    Enable(followCamera.Get(), false);
    Enable(own_.Get(), true);
    const engine::Ref<ManageWonCam> self(this);
    // The turn waits 1.5 seconds, so the winner is first seen from a still rig.
    game::Timer::Schedule(*this, 1.5f, [self] {
        if (!self) return;
        self->canActiveWonCam = true;
        if (FollowPlayer* r = self->rig.Get()) r->canRotate = true;
    });
}

void ManageWonCam::LateUpdate() {
    const engine::Camera* camera = own_.Get();
    // Tests the camera itself, so aiming starts as soon as it is on, before the rig turns.
    if (camera == nullptr || !camera->enabled()) return;
    if (const engine::GameObject* p = player.Get()) {
        transform().LookAt(p->transform().position() + engine::Vec3{0, 1.0f, 0});
    }
}

}  // namespace GlassGame3
