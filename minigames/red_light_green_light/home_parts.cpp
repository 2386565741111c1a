#include "minigames/red_light_green_light/home_parts.h"

#include "minigames/red_light_green_light/cam_follower.h"
#include "minigames/red_light_green_light/home_players.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "shell/core/constant.h"
#include "shell/home/form_home.h"
#include "shell/home/home_stage.h"
#include "shell/skins/popup_skin.h"
#include "shell/skins/skin_view.h"

namespace game {
namespace {

// The point the home camera turns about: the stage's centre at chest height.
const engine::Vec3 kHomePivot{0.0f, 1.05f, 0.0f};
// Skin pose: the camera looks a little less down than at home, and stands where the player
// shows whole in the room the skin popup leaves (shell/skins/skin_view.h).
constexpr float kSkinPitchLess = 4.0f;

// The rig's place for the skins view on the screen as it is now.
void AimSkinView(camFollower& follower) {
    engine::Camera* camera = follower._camera.Get();
    MyPlayer_Home* player = follower.homePlayer.Get();
    if (camera == nullptr || player == nullptr) return;
    engine::GameObject* rigObject = follower.thisTrans.Get();
    const engine::Transform& rig =
        rigObject != nullptr ? rigObject->transform() : follower.transform();
    engine::Vec3 euler = rig.localEulerAngles();
    euler.x = follower.angle_2;
    const engine::Quat turn = engine::QuatFromEuler(euler);
    const engine::Vec3 eye = SkinViewEye(
        player->transform().position(), kDancingFigureTop, turn * engine::Vec3(0, 0, 1),
        camera->fieldOfView, SkinViewRoom(engine::Screen::width(), engine::Screen::height()));
    // The camera hangs from the rig at its local place.
    follower.localPosition_2 = eye - turn * camera->transform().localPosition();
}

engine::Ref<engine::Animator> AnimatorOf(engine::GameObject& figure) {
    return engine::Ref<engine::Animator>(figure.GetComponent<engine::Animator>());
}

void BuildCameraRig(engine::World& world, const HomeStageParts& parts, MyPlayer_Home* player) {
    engine::GameObject* cameraObject = parts.camera;
    engine::Camera* camera =
        cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (camera == nullptr) return;
    engine::Transform& cam = cameraObject->transform();
    // The rig sits at the pivot turned as the camera is, so the camera ends up straight
    // behind it: scaling the camera's local position moves it back along its view.
    engine::GameObject& rig = world.CreateObject("CamRig");
    rig.transform().SetPositionAndRotation(kHomePivot, cam.rotation());
    cam.SetParent(&rig.transform(), true);

    camFollower& follower = rig.AddComponent<camFollower>();
    follower._camera = engine::Ref<engine::Camera>(camera);
    follower.thisTrans = engine::Ref<engine::GameObject>(rig);
    follower.localPosition_1 = kHomePivot;
    follower.angle_1 = rig.transform().localEulerAngles().x;
    follower.angle_2 = follower.angle_1 - kSkinPitchLess;
    follower.localPosition_2 = kHomePivot;
    follower.homePlayer = engine::Ref<MyPlayer_Home>(player);
    AimSkinView(follower);
    if (Form_Home* form = parts.form) {
        if (engine::Text* piggy = form->txt_PiggyBank.Get()) {
            // The balance sits on its own panel: the whole panel goes.
            engine::Transform* panel = piggy->transform().parent();
            follower.txt_PiggyBank = engine::Ref<engine::GameObject>(
                panel != nullptr && panel->gameObject().name() == "PiggyBank"
                    ? panel->gameObject()
                    : piggy->gameObject());
        }
        follower.obj_BtnSkin = form->obj_BtnSkin;
        form->camFollower = engine::Ref<engine::GameObject>(rig);
    }
}

}  // namespace

void DressHomeStage(engine::World& world, const HomeStageParts& parts) {
    MyPlayer_Home* player = nullptr;
    if (parts.player != nullptr) {
        player = &parts.player->AddComponent<MyPlayer_Home>();
        player->animator = AnimatorOf(*parts.player);
    }
    int index = 0;
    for (engine::GameObject* figure : parts.contestants) {
        if (figure == nullptr) continue;
        AIPlayer_Home& ai = figure->AddComponent<AIPlayer_Home>();
        ai.animator = AnimatorOf(*figure);
        ai.idPose = 1 + index % Constant::maxPoseIdle;
        ++index;
    }
    BuildCameraRig(world, parts, player);
}

void RegisterRedLightHomeParts() {
    static bool added = false;
    if (added) return;
    added = true;
    HomeStageHooks().push_back(DressHomeStage);
    // The skins popup looks at the figure from the camera rig's skin position.
    Popup_Skin::onSkinPopup = [](bool open) {
        if (camFollower* camera = camFollower::Instance.Get()) {
            // Aimed anew at each opening: the screen may have changed shape since.
            if (open) AimSkinView(*camera);
            camera->state = open ? camFollower::kStateSkin : camFollower::kStateHome;
        }
    };
}

}  // namespace game
