/*
 * Runs the weapon choice before a match through two views of the same three offers: a panel and a
 * stand of touchable models. Setup on the panel fills lstId, clears the unlock flags and passes
 * the ids on to the stand, so it has to run first; until then the panel's handlers find lstId
 * empty and return. A choice goes through a rewarded advertisement when its offer is locked, then
 * hands the weapon to the player, and the panel tells the stand which model to hide. Starting the
 * match goes through the game manager's GetReadyGo from either view.
 */
#include "minigames/move_stop_move/msm_select_weapon.h"

#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_rules.h"
#include "minigames/move_stop_move/msm_sound.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/shell_services.h"

namespace game {

namespace {

void Click() {
    if (Move_SoundController* sound = Move_SoundController::Instance.Get()) {
        Move_SoundController::PlaySoundEffect(sound->btnClick);
    }
}

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

// The stored flag is written the first time, so the third offer is replaced on that call and later
// ones keep the caller's id3. The swap comes before lstId is filled so that panel and stand offer
// the same weapon.
void Move_SelectWeapon_2::Setup(int id1, int id2, int id3) {
    if (engine::PlayerPrefs::GetInt(kFirstMoveKey, 0) == 0) {
        engine::PlayerPrefs::SetInt(kFirstMoveKey, 1);
        id3 = msm::kFirstMatchWeapon;
    }
    isViewedAds1 = false;
    isViewedAds2 = false;
    lstId = {id1, id2, id3};
    // The icon and name lists are checked separately, so a panel with fewer widgets than offers
    // still keeps all three ids.
    for (std::size_t k = 0; k < lstId.size(); ++k) {
        if (k < weaponImg.size()) {
            if (engine::Image* img = weaponImg[k].Get()) img->sprite = MsmWeaponIcon(lstId[k]);
        }
        if (k < weaponName.size()) {
            if (engine::Text* t = weaponName[k].Get())
                t->text = std::string(MsmWeaponKindOf(lstId[k]).name);
        }
    }
    Show(AdsButton1, true);
    Show(NormalButton1, false);
    Show(AdsButton2, true);
    Show(NormalButton2, false);
    HideAllSelected();
    // With -1 stored, SelectWeaponDone returns without equipping anything.
    _idSelected = -1;
    if (Move_SelectWeapon* s = stand.Get()) s->Setup(id1, id2, id3);
}

// Takes the offer's position on the panel, not a weapon id.
bool Move_SelectWeapon_2::IsFree(int offer) const {
    return offer == 0 || (offer == 1 && isViewedAds1) || (offer == 2 && isViewedAds2);
}

bool Move_SelectWeapon_2::ShowAd(std::string_view placement, std::function<void()> onFinish) {
    if (showRewarded) return showRewarded(placement, std::move(onFinish));
    services::Rewarded(placement, std::move(onFinish));
    return true;
}

// Equips the offer but leaves the panel open, unlike OnPlayGame. The index is stored before the
// advertisement because the callback carries none and SelectWeaponDone reads it from _idSelected.
void Move_SelectWeapon_2::OnSelectWeaon(int indx) {
    if (indx < 0 || indx >= static_cast<int>(lstId.size())) return;
    Click();
    _idSelected = indx;
    if (IsFree(indx)) {
        SelectWeaponDone();
        return;
    }
    // The callback can run after the panel is gone, so it holds a Ref and checks it instead of
    // using this.
    const engine::Ref<Move_SelectWeapon_2> self(this);
    ShowAd("move_preview_weapon", [self] {
        if (Move_SelectWeapon_2* p = self.Get()) p->SelectWeaponDone();
    });
}

void Move_SelectWeapon_2::OnPlayGame(int id) {
    if (id < 0 || id >= static_cast<int>(lstId.size())) return;
    Click();
    _idSelected = id;
    HideAllSelected();
    engine::Log::Info("Move Stop Move: offer {} to play", id);
    if (static_cast<std::size_t>(id) < selectedObj.size())
        Show(selectedObj[static_cast<std::size_t>(id)], true);
    if (IsFree(id)) {
        AdsDone();
        return;
    }
    const engine::Ref<Move_SelectWeapon_2> self(this);
    ShowAd("move_select_weapon", [self] {
        if (Move_SelectWeapon_2* p = self.Get()) p->AdsDone();
    });
}

// The weapon is equipped before the manager readies the match, and the panel closes even when
// there is no manager.
void Move_SelectWeapon_2::AdsDone() {
    SelectWeaponDone();
    if (Move_GameManager* m = Move_GameManager::Ins.Get()) m->GetReadyGo();
    gameObject().SetActive(false);
}

// Turns the stored position into a weapon: with lstId {4, 7, 9} and _idSelected 1, the player gets
// weapon 7 with the scale and speed factor of offer 1.
void Move_SelectWeapon_2::SelectWeaponDone() {
    const int s = _idSelected;
    if (s < 0 || s >= static_cast<int>(lstId.size())) return;
    HideAllSelected();
    if (static_cast<std::size_t>(s) < selectedObj.size())
        Show(selectedObj[static_cast<std::size_t>(s)], true);
    const int id = lstId[static_cast<std::size_t>(s)];
    const Move_GameManager* m = Move_GameManager::Ins.Get();
    const int mode = m != nullptr ? m->modeId : 0;
    if (Move_PlayerController* player = Move_PlayerController::Ins.Get()) {
        player->SetWeapon(id, id, msm::OfferScale(mode, s), msm::OfferSpeedFactor(s));
    }
    // Remembers the unlock, so IsFree lets the same offer through without another advertisement
    // until the next Setup.
    if (s == 2) {
        isViewedAds2 = true;
        Show(NormalButton2, true);
        Show(AdsButton2, false);
    } else if (s == 1) {
        isViewedAds1 = true;
        Show(NormalButton1, true);
        Show(AdsButton1, false);
    }
    // ShowChosen only changes what the stand displays, so the weapon set above stays in hand.
    if (Move_SelectWeapon* st = stand.Get()) st->ShowChosen(s);
}

void Move_SelectWeapon_2::HideAllSelected() {
    for (const auto& mark : selectedObj)
        Show(mark, false);
}

// --- stand

void Move_SelectWeapon::Setup(int id1, int id2, int id3) {
    weaponIndx = -1;
    SpawnWeapon(0, id1);
    SpawnWeapon(1, id2);
    SpawnWeapon(2, id3);
    adsViewed = false;
}

void Move_SelectWeapon::SpawnWeapon(int slotId, int id) {
    if (slotId < 0 || slotId >= static_cast<int>(listSlot.size())) return;
    engine::GameObject* slot = listSlot[static_cast<std::size_t>(slotId)].Get();
    if (slot == nullptr || slot->transform().childCount() == 0) return;
    engine::Transform& holder = *slot->transform().GetChild(0);
    // Counts down so that the remaining indices stay valid if a destroyed child leaves the list at
    // once.
    for (int i = holder.childCount() - 1; i >= 0; --i)
        world().Destroy(holder.GetChild(i)->gameObject());
    engine::GameObject& model = BuildMsmWeaponModel(world(), holder, id);
    model.transform().SetLocalPosition({0, 0, 0.3f});
    model.transform().SetLocalScale({1, 1, 1});
    // A touch anywhere on the weapon's outline takes it.
    MakeTouchable(model);
    // In the model's own space the box reaches from y = -0.1 to 1.2 (centre 0.55, half of 1.3
    // either way).
    auto& box = model.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter({0, 0.55f, 0});
    box.SetSize({0.7f, 1.3f, 0.4f});
    const engine::Ref<Move_SelectWeapon> self(this);
    // ChooseWeapon takes the weapon id first and the slot second, the reverse of SpawnWeapon.
    model.AddComponent<Element>().Init(slotId, id, [self](int idWeapon, int slot) {
        if (Move_SelectWeapon* s = self.Get()) s->ChooseWeapon(idWeapon, slot);
    });
}

void Move_SelectWeapon::ChooseWeapon(int indx, int offset) {
    weaponIndx = offset;
    weaponId = indx;
    // Only slot 2 asks for an advertisement here; slot 1 is taken directly, though the panel locks
    // that offer.
    if (weaponIndx == 2 && !adsViewed) {
        const engine::Ref<Move_SelectWeapon> self(this);
        auto done = [self] {
            if (Move_SelectWeapon* s = self.Get()) s->ChooseWeaponAds();
        };
        if (showRewarded) {
            showRewarded("move_select_weapon", done);
        } else {
            services::Rewarded("move_select_weapon", done);
        }
        return;
    }
    ChooseWeaponAds();
}

void Move_SelectWeapon::ChooseWeaponAds() {
    Click();
    // Marks the advertisement as watched and hides its sign, so touching slot 2 again equips at
    // once.
    if (weaponIndx == 2 && !adsViewed) {
        adsViewed = true;
        if (engine::GameObject* slot = listSlot.size() > 2 ? listSlot[2].Get() : nullptr) {
            if (slot->transform().childCount() > 1)
                slot->transform().GetChild(1)->gameObject().SetActive(false);
        }
    }
    ShowChosen(weaponIndx);
    if (Move_PlayerController* player = Move_PlayerController::Ins.Get()) {
        player->SetWeapon(weaponId, weaponId, 0.5f, 1.0f);
    }
}

// Does nothing once the manager's canReady is set. It equips nothing itself, so the player keeps
// the weapon already held.
void Move_BtnGo::AdsDone() {
    Click();
    Move_GameManager* m = Move_GameManager::Ins.Get();
    if (m == nullptr || m->canReady) return;
    m->GetReadyGo();
    // The panel's choice is over as well.
    if (Move_SelectWeapon_2* panel = m->selectWeaponObj2.Get())
        panel->gameObject().SetActive(false);
}

// Shows every model first, so a change of choice puts the previous one back. An out-of-range slot
// leaves all of them visible and weaponIndx unchanged.
void Move_SelectWeapon::ShowChosen(int slot) {
    ShowAll();
    if (slot < 0 || slot >= static_cast<int>(listSlot.size())) return;
    weaponIndx = slot;
    if (engine::GameObject* s = listSlot[static_cast<std::size_t>(slot)].Get()) {
        if (s->transform().childCount() > 0)
            s->transform().GetChild(0)->gameObject().SetActive(false);
    }
}

// Touches child 0 only, so a hidden advertisement sign stays hidden.
void Move_SelectWeapon::ShowAll() {
    for (const auto& ref : listSlot) {
        engine::GameObject* s = ref.Get();
        if (s != nullptr && s->transform().childCount() > 0) {
            s->transform().GetChild(0)->gameObject().SetActive(true);
        }
    }
}

}  // namespace game
