/*
 * Gives a figure its skin manager and sets it up as the player or as a bot. Both paths reuse a
 * manager already on the figure and adopt a number label found on the shirt.
 */
#include "shell/kit/player_look.h"

#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/render/text3d.h"
#include "shell/skins/player_skin_manager.h"

namespace game {
namespace {

// Keeps the number label a figure builder may already have printed on the shirt's front.
void AdoptFrontNumber(engine::GameObject& figure, PlayerSkinManager& skins) {
    // A figure without a rig, front or label is left alone; the manager then gets no label from
    // here.
    auto* rig = figure.GetComponent<engine::HumanoidRig>();
    if (rig == nullptr) return;
    engine::Transform* front = rig->numberFront();
    if (front == nullptr) return;
    if (engine::Transform* label = front->Find("Number")) {
        if (auto* text = label->gameObject().GetComponent<engine::TextMesh3D>()) {
            skins.txt_STT_Font = engine::Ref<engine::TextMesh3D>(text);
        }
    }
}

PlayerSkinManager& SkinsOf(engine::GameObject& figure) {
    if (auto* existing = figure.GetComponent<PlayerSkinManager>()) return *existing;
    return figure.AddComponent<PlayerSkinManager>();
}

}  // namespace

PlayerSkinManager& DressAsPlayer(engine::GameObject& figure) {
    PlayerSkinManager& skins = SkinsOf(figure);
    // The label is handed over before BecomeUser, so it is known when the player's look is
    // applied.
    AdoptFrontNumber(figure, skins);
    skins.BecomeUser();
    return skins;
}

PlayerSkinManager& DressAsBot(engine::GameObject& figure, int number) {
    PlayerSkinManager& skins = SkinsOf(figure);
    skins.isUser = false;
    skins.stt = number;
    AdoptFrontNumber(figure, skins);
    return skins;
}

}  // namespace game
