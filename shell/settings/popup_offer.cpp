#include "shell/settings/popup_offer.h"

#include "shell/skins/player_skin_manager.h"

#include "ads/firebase_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/scene_manager.h"
#include "shell/settings/settings_kit.h"

namespace game {

namespace {

// Whether `id` names a hair skin both in the catalogue and in the record.
bool HairInRange(int id) {
    if (!DataManager::ins || id < 0) return false;
    const auto saved = DataManager::ins->gameSave.listSkins_Hair.size();
    if (static_cast<std::size_t>(id) >= saved) return false;
    return !GameManager::ins ||
           static_cast<std::size_t>(id) < GameManager::ins->listSkins_Hair.size();
}

// A swatch colour standing for a skin's picture.
engine::Vec4 SwatchOf(int id) {
    static const engine::Vec4 palette[] = {{0.95f, 0.75f, 0.20f, 1}, {0.85f, 0.25f, 0.55f, 1},
                                           {0.30f, 0.70f, 0.95f, 1}, {0.55f, 0.85f, 0.35f, 1},
                                           {0.75f, 0.45f, 0.95f, 1}, {0.95f, 0.45f, 0.25f, 1}};
    return palette[static_cast<std::size_t>(id < 0 ? 0 : id) % std::size(palette)];
}

}  // namespace

bool Popup_Offer::Offerable() const {
    return HairInRange(idCharSkin);
}

void Popup_Offer::Show() {
    PopupBase::Show();
    idCharSkin = DataManager::ins ? DataManager::ins->gameSave.idOffer : -1;
    const bool offerable = Offerable();
    // Nothing to offer (no season completed yet, or a stale index): there is no ad to watch.
    SetActive(obj_BtnVideoAds, offerable);
    SetActive(obj_BtnLoseIt, true);
    if (!offerable) {
        engine::Log::Error("Offer popup: no hair skin {} to offer", idCharSkin);
    } else if (GameManager::ins) {
        const Data_Skin& skin =
            GameManager::ins->listSkins_Hair[static_cast<std::size_t>(idCharSkin)];
        if (engine::Image* picture = img_Skin.Get()) picture->color = SwatchOf(idCharSkin);
        if (engine::Text* name = txt_SkinName.Get()) name->SetText(skin.nameCharSkin);
        if (engine::Text* cost = txt_Cost.Get()) cost->SetText(std::to_string(skin.cost));
    }
    StartCoroutine(RefreshAdButton());
    if (DataManager::ins && DataManager::ins->gameSave.isShowOffer) {
        SetActive(obj_BtnLoseIt, false);
        StartCoroutine(ShowLoseItLater());
    }
}

engine::Routine Popup_Offer::RefreshAdButton() {
    // Ends by itself when the popup closes: the routines of an inactive object stop.
    for (;;) {
        if (engine::Image* button = img_BtnVideoAds.Get()) {
            button->color = settings::RewardedReady() ? sprite_BtnOn : sprite_BtnOff;
        }
        co_await engine::WaitForSeconds{kReadyInterval};
    }
}

engine::Routine Popup_Offer::ShowLoseItLater() {
    co_await engine::WaitForSeconds{kLoseItDelay};
    SetActive(obj_BtnLoseIt, true);
}

void Popup_Offer::BtnVideoAds_Unlock() {
    settings::PlayClick();
    const int offered = idCharSkin;
    if (!Offerable()) return;
    // The reward arrives after the popup has closed (and maybe after the scene changed), so it
    // carries the skin by value rather than reading this popup.
    settings::Rewarded(kPlacement,
                       [offered] { GrantOffer(offered, !settings::RewardsWithoutAds()); });
    Close(true);
}

void Popup_Offer::GrantOffer(int idHair, bool adWatched) {
    if (!HairInRange(idHair)) {
        engine::Log::Error("Offer reward: hair skin {} is not in the catalogue", idHair);
        return;
    }
    GameSave& save = DataManager::ins->gameSave;
    Skin_Save& skin = save.listSkins_Hair[static_cast<std::size_t>(idHair)];
    skin.amountVideAds = 0;
    skin.isUnlock = true;
    save.idSkin_Hair = idHair;
    save.idOffer = -1;
    if (PlayerSkinManager* figure = PlayerSkinManager::User()) figure->WearSaved();
    if (SceneManager* nav = SceneManager::ins.Get()) {
        if (FormBase* home = nav->form_Home.Get()) {
            if (engine::GameObject* button =
                    settings::FindDescendant(home->gameObject(), "Btn_Offer")) {
                button->SetActive(false);
            }
        }
    }
    // The event counts watched ads: a reward granted by the skip-ads switch is not one.
    if (adWatched && FirebaseManager::ins) {
        FirebaseManager::ins->ads_reward_complete(kRewardEvent, save.totalLevel);
    }
    DataManager::ins->SaveGame();
}

void Popup_Offer::BtnClose() {
    settings::PlayClick();
    Close(true);
}

}  // namespace game
