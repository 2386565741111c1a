#include "app/screen_links.h"

#ifdef SD_HAS_SHELL_skins
#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/render/text3d.h"
#include "shell/home/home_stage.h"
#include "shell/skins/player_skin_manager.h"
#include "shell/skins/popup_skin.h"
#endif
#ifdef SD_HAS_MINIGAME_red_light_green_light
#include "minigames/red_light_green_light/cam_follower.h"
#endif

namespace app {

void LinkShellScreens() {
#ifdef SD_HAS_SHELL_skins
    // The home figure wears the saved skins; it keeps the number label the stage printed.
    game::HomeStageHooks().push_back([](engine::World&, const game::HomeStageParts& parts) {
        if (parts.player == nullptr) return;
        auto& skins = parts.player->AddComponent<game::PlayerSkinManager>();
        skins.isUser = true;
        if (auto* rig = parts.player->GetComponent<engine::HumanoidRig>()) {
            if (engine::Transform* front = rig->numberFront()) {
                if (engine::Transform* label = front->Find("Number")) {
                    if (auto* text = label->gameObject().GetComponent<engine::TextMesh3D>()) {
                        skins.txt_STT_Font = engine::Ref<engine::TextMesh3D>(text);
                    }
                }
            }
        }
    });
#endif
#if defined(SD_HAS_SHELL_skins) && defined(SD_HAS_MINIGAME_red_light_green_light)
    game::Popup_Skin::onSkinPopup = [](bool open) {
        if (game::camFollower* camera = game::camFollower::Instance.Get()) {
            camera->state = open ? game::camFollower::kStateSkin : game::camFollower::kStateHome;
        }
    };
#endif
}

}  // namespace app
