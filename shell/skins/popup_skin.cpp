/*
 * Keeps the save record, the cards and the figure on the home screen in step while the player
 * browses skins. Show builds the cards once, copies the worn ids into the selection and redraws;
 * after that, card taps, purchases, loans and the gender switch all end in ClickToSkin, which
 * decides between wearing and mere preview. One id serves as index into the catalogue, the save
 * list and the card list, and a hair flag picks which of the two sets is meant. RefreshCard only
 * reads state, so ids and save entries must be changed before it is called. Wearing a skin changes
 * the record in memory; Close writes it to disk.
 */
#include "shell/skins/popup_skin.h"

#include <cmath>

#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"
#include "shell/scene_manager.h"
#include "shell/shell_services.h"
#include "shell/ui_kit.h"
#include "ui/animation_ui.h"
#include "ui/preset_curves.h"

namespace game {
namespace {

// Without a GameManager this gives a shared empty list, so callers can loop over it or test its
// size without a null check. Indexing still needs a range check first.
const std::vector<Data_Skin>& Catalogue(bool hair) {
    static const std::vector<Data_Skin> none;
    if (!GameManager::ins) return none;
    return hair ? GameManager::ins->listSkins_Hair : GameManager::ins->listSkins_Body;
}

// The save entry of a skin, or nullptr when the record has no such entry.
Skin_Save* Entry(bool hair, int id) {
    // The negative id is turned away before the cast to an unsigned index. The pointer points into
    // the save's own vector, so it must not be kept across a change of that vector's size.
    if (!DataManager::ins || id < 0) return nullptr;
    auto& list = hair ? DataManager::ins->gameSave.listSkins_Hair
                      : DataManager::ins->gameSave.listSkins_Body;
    return id < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(id)] : nullptr;
}

// Skin 0 counts as owned even when the record has no entry for it. A lent skin counts too, because
// Lend sets isUnlock; callers that must tell a loan from a purchase also look at amountVideAds.
bool Owned(bool hair, int id) {
    const Skin_Save* entry = Entry(hair, id);
    return id == 0 || (entry != nullptr && entry->isUnlock);
}

// Hands back a reference into the save, so assigning to it changes what is worn. DataManager::ins
// is used unchecked here and must exist before the call.
int& Worn(bool hair) {
    GameSave& save = DataManager::ins->gameSave;
    return hair ? save.idSkin_Hair : save.idSkin_Body;
}

// Where a card's picture sits: above the name, over the upper part of the card.
constexpr float kCardPictureY = 24.0f;

bool HasHomeForm() {
    return SceneManager::ins && SceneManager::ins->form_Home;
}

}  // namespace

void Card_Skin::Btn_Select() {
    services::PlayClick();
    if (popup_Skin) popup_Skin->Btn_SelectSkin(*this);
}

// A failed search leaves playerHome empty, so the next call searches again. The result can be
// nullptr, and callers test it.
PlayerSkinManager* Popup_Skin::Home() {
    if (!playerHome) {
        if (engine::GameObject* figure = world().Find("MyPlayerHome")) {
            if (auto* manager = figure->GetComponent<PlayerSkinManager>()) {
                playerHome = engine::Ref<PlayerSkinManager>(manager);
            }
        }
    }
    return playerHome.Get();
}

// An idTab other than 0 opens the body tab. The selection is only touched on a real change of tab
// after the first Show has finished; before that, just the list and tab objects are switched.
void Popup_Skin::ShowTab(int idTab) {
    const int before = tab;
    tab = idTab == 0 ? 0 : 1;
    const bool hair = tab == 0;
    if (isInit && before != tab && DataManager::ins) {
        // The tab left shows its worn skin again, and the tab opened its own selection: its
        // preview on the figure and its price.
        const bool left = !hair;
        const int worn = Worn(left);
        int& leftSelecting = left ? idSelecting_Hair : idSelecting_Body;
        const int previous = leftSelecting;
        // RefreshCard reads the selection, so it is reset first and both cards are redrawn after
        // it. With skin 2 worn and locked skin 5 selected, the selection goes from 5 to 2, card 5
        // loses its frame and card 2 gains it.
        leftSelecting = worn;
        RefreshCard(left, previous);
        RefreshCard(left, worn);
        // The reload comes before ClickToSkin, so it drops the preview of the tab being left and
        // cannot wipe out the one the opened tab is about to put on.
        if (PlayerSkinManager* home = Home()) home->ReloadSkin();
        ClickToSkin(hair, hair ? idSelecting_Hair : idSelecting_Body);
    }
    SetActive(obj_ListCardSkins_Hair, hair);
    SetActive(obj_ListCardSkins_Body, !hair);
    SetActive(obj_TapHair_On, hair);
    SetActive(obj_TapHair_Off, !hair);
    SetActive(obj_TapBody_On, !hair);
    SetActive(obj_TapBody_Off, hair);
}

// Cards are appended in catalogue order, which keeps a card's place in the list equal to its
// idCard and catalogue index. When the template or container is missing the list stays empty, and
// the loops over it then do nothing.
void Popup_Skin::MakeCards(bool hair) {
    auto& cards = hair ? listSkins_Hair : listSkins_Body;
    const auto& container = hair ? tran_ListCardSkins_Hair : tran_ListCardSkins_Body;
    cards.clear();
    if (!card_SkinBase || !container) {
        engine::Log::Error("Lỗi Popup_Skin: no card template or container");
        return;
    }
    const auto& catalogue = Catalogue(hair);
    for (int i = 0; i < static_cast<int>(catalogue.size()); ++i) {
        Card_Skin& card =
            card_SkinBase(container->transform(), catalogue[static_cast<std::size_t>(i)], i);
        card.popup_Skin = engine::Ref<Popup_Skin>(this);
        card.idCard = i;
        cards.emplace_back(card);
    }
}

// Redraws one card wholly from the save and the current selection. Ids outside the list and empty
// card refs are ignored, so callers may pass an old selection without checking it.
void Popup_Skin::RefreshCard(bool hair, int id) {
    auto& cards = hair ? listSkins_Hair : listSkins_Body;
    if (id < 0 || id >= static_cast<int>(cards.size()) || !cards[static_cast<std::size_t>(id)]) {
        return;
    }
    Card_Skin& card = *cards[static_cast<std::size_t>(id)];
    const bool owned = Owned(hair, id);
    if (card.image_BG) card.image_BG->color = owned ? sprite_Unlock : sprite_Lock;
    if (card.image_Avatar) {
        // Full colour when owned; a locked picture dimmed a little (it still shows the skin),
        // a locked swatch greyed.
        // A picture is shown in its own colours; a swatch in the skin's colour.
        const bool picture = card.image_Avatar->sprite != nullptr;
        // Only the three colour channels are scaled; alpha stays 1. A locked swatch with red 0.6
        // is shown at 0.6 * 0.45 = 0.27, while a locked picture is tinted 0.8 on all three
        // channels.
        const float shade = owned ? 1.0f : (picture ? 0.8f : 0.45f);
        const engine::Vec4 icon = picture ? engine::Vec4{1, 1, 1, 1} : card.iconColor;
        card.image_Avatar->color = {icon.r * shade, icon.g * shade, icon.b * shade, 1};
    }
    const int selecting = hair ? idSelecting_Hair : idSelecting_Body;
    SetActive(card.obj_Selecting, id == selecting);
    SetActive(card.obj_Wearing, id == Worn(hair));
    SetActive(card.obj_Lock, !owned);
    const auto& catalogue = Catalogue(hair);
    SetActive(card.obj_VIP, id < static_cast<int>(catalogue.size()) &&
                                catalogue[static_cast<std::size_t>(id)].isVip);
}

// The tab objects are set before the data check, so the popup opens on the hair tab even when
// there is no save to fill it from. Cards are made on the first showing and reused later.
void Popup_Skin::Show() {
    PopupBase::Show();
    ShowTab(0);
    if (!DataManager::ins || !GameManager::ins) {
        engine::Log::Error("Lỗi Popup_Skin: no save data");
        return;
    }
    if (!isInit) {
        MakeCards(true);
        MakeCards(false);
    }
    // A selection left from the last showing is dropped in favour of what is worn. This precedes
    // the redraw loops because they read it to place the selection frame.
    idSelecting_Hair = Worn(true);
    idSelecting_Body = Worn(false);
    for (int i = 0; i < static_cast<int>(listSkins_Hair.size()); ++i)
        RefreshCard(true, i);
    for (int i = 0; i < static_cast<int>(listSkins_Body.size()); ++i)
        RefreshCard(false, i);
    // Packing the cards comes before RevealWorn, which scrolls by the card positions and list
    // height that packing sets.
    ClickToGender();
    // Only the hair skin is clicked, since tab 0 is the one open: this sets the buttons, the price
    // and the figure for it.
    ClickToSkin_Hair(idSelecting_Hair);
    RevealWorn(true);
    RevealWorn(false);
    // The tab shown first has its pictures made first.
    WantPictures(true);
    WantPictures(false);
    if (HasHomeForm() && onSkinPopup) onSkinPopup(true);
    isInit = true;
}

void Popup_Skin::WantPictures(bool hair) {
    if (!pictures) {
        pictures = engine::Ref<SkinCardPictures>(gameObject().AddComponent<SkinCardPictures>());
    }
    const auto& cards = hair ? listSkins_Hair : listSkins_Body;
    const auto& catalogue = Catalogue(hair);
    for (std::size_t i = 0; i < cards.size() && i < catalogue.size(); ++i) {
        Card_Skin* card = cards[i].Get();
        // Asked again on every showing: a kept picture comes at once, and one of another
        // season's trousers is drawn anew (the card shows the old one meanwhile).
        if (card == nullptr || !card->image_Avatar) continue;
        // The picture may arrive after the popup is gone, so the callback holds a Ref and tests it
        // instead of capturing this.
        const engine::Ref<Popup_Skin> self(this);
        const int id = static_cast<int>(i);
        pictures->Want(hair, catalogue[i],
                       [self, hair, id](std::shared_ptr<const engine::Texture> picture) {
                           Popup_Skin* popup = self.Get();
                           if (popup == nullptr) return;
                           auto& list = hair ? popup->listSkins_Hair : popup->listSkins_Body;
                           // The id is not checked against the size again: the list must not
                           // become shorter between the request and the answer.
                           Card_Skin* shown = list[static_cast<std::size_t>(id)].Get();
                           if (shown == nullptr || !shown->image_Avatar) return;
                           engine::Image& avatar = *shown->image_Avatar;
                           avatar.sprite = std::move(picture);
                           if (auto* rect = avatar.GetComponent<engine::RectTransform>()) {
                               rect->sizeDelta = {SkinCardPictures::kPictureWidth,
                                                  SkinCardPictures::kPictureHeight};
                               rect->SetAnchoredPosition({0, kCardPictureY});
                           }
                           // With the sprite set, RefreshCard takes its picture branch, so the
                           // swatch colour no longer tints the avatar and the locked shade changes
                           // from 0.45 to 0.8.
                           popup->RefreshCard(hair, id);
                       });
    }
}

void Popup_Skin::RevealWorn(bool hair) {
    const auto& cards = hair ? listSkins_Hair : listSkins_Body;
    const int worn = Worn(hair);
    if (!card_Reveal || worn < 0 || worn >= static_cast<int>(cards.size())) return;
    if (Card_Skin* card = cards[static_cast<std::size_t>(worn)].Get()) card_Reveal(*card);
}

// Indexes the catalogue directly, so idSkin must already be in range; ClickToSkin checks it. Gold
// equal to the cost is enough. An out-of-reach price changes only colours: the button still takes
// taps, and Btn_Buy answers them with the shake.
void Popup_Skin::ShowPrice(bool hair, int idSkin) {
    const int cost = Catalogue(hair)[static_cast<std::size_t>(idSkin)].cost;
    const bool reachable = DataManager::ins && DataManager::ins->gameSave.gold >= cost;
    if (txt_Cost) {
        txt_Cost->text = std::to_string(cost);
        txt_Cost->color = reachable ? engine::Vec4{1, 1, 1, 1} : engine::Vec4{1, 0.7f, 0.7f, 1};
    }
    if (engine::Button* buy = btn_Buy.Get()) {
        if (auto* image = buy->GetComponent<engine::Image>()) {
            image->color = reachable ? color_Buy : color_BuyOutOfReach;
        }
    }
}

void Popup_Skin::ShakeBuy() {
    engine::Button* buy = btn_Buy.Get();
    auto* rect = buy != nullptr ? buy->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) return;
    // The rest position is recorded once, on the first shake. Reading it at a later tap could
    // catch the button in mid-swing and make that offset its new home.
    if (!buyRestKnown_) {
        buyRest_ = rect->anchoredPosition;
        buyRestKnown_ = true;
    }
    // An earlier shake is stopped first, so two animations do not write the same position.
    if (shake_) shake_->Stop();
    const engine::Ref<engine::RectTransform> target(*rect);
    const engine::Vec2 rest = buyRest_;
    // Three swings that die away, on real frames of game time: the price is out of reach.
    auto shake = DOAnimation(PresetCurves::Linear(), 0.4f);
    shake->onUpdate([target, rest](float t) {
        if (engine::RectTransform* r = target.Get()) {
            // The sine runs through three full turns as t goes from 0 to 1, and (1 - t) shrinks
            // it. At t = 1/12 the swing is 26 * 11/12, about 23.8 units; at t = 1 it is zero.
            const float swing = 26.0f * std::sin(t * 6.0f * 3.14159265f) * (1.0f - t);
            r->SetAnchoredPosition({rest.x + swing, rest.y});
        }
    });
    shake->onComplete([target, rest] {
        if (engine::RectTransform* r = target.Get()) r->SetAnchoredPosition(rest);
    });
    shake_ = shake;
}

// Hides the cards that do not fit the saved gender and closes the gaps they leave. If card 2 of
// cards 0 to 3 is hidden, cards 0, 1 and 3 take slots 0, 1 and 2. What is worn is not changed
// here.
void Popup_Skin::ClickToGender() {
    if (!DataManager::ins) return;
    const GameSave& save = DataManager::ins->gameSave;
    SetActive(obj_ManOn, save.isMan);
    SetActive(obj_WomanOn, save.isWoman);
    for (const bool hair : {true, false}) {
        const auto& cards = hair ? listSkins_Hair : listSkins_Body;
        const auto& catalogue = Catalogue(hair);
        int slot = 0;
        for (std::size_t i = 0; i < cards.size() && i < catalogue.size(); ++i) {
            if (!cards[i]) continue;
            // Card 0, the free default, is always shown.
            const bool fits = i == 0 || (save.isMan && catalogue[i].isMan) ||
                              (save.isWoman && catalogue[i].isWoman);
            cards[i]->gameObject().SetActive(fits);
            if (fits && card_Place) card_Place(*cards[i], slot++);
        }
    }
}

void Popup_Skin::ClickToSkin_Hair(int idSkin) {
    ClickToSkin(true, idSkin);
}

void Popup_Skin::ClickToSkin_Body(int idSkin) {
    ClickToSkin(false, idSkin);
}

// An owned skin is worn at once; a locked one is only selected and previewed. With skin 2 worn,
// tapping locked skin 5 leaves 2 in the save and moves the selection to 5. Nothing is saved to
// disk here.
void Popup_Skin::ClickToSkin(bool hair, int idSkin) {
    if (!DataManager::ins || idSkin < 0 || idSkin >= static_cast<int>(Catalogue(hair).size())) {
        return;
    }
    int& selecting = hair ? idSelecting_Hair : idSelecting_Body;
    // selecting is a reference, so the old id is copied out before it is overwritten; its card
    // needs a redraw to lose the frame.
    const int previous = selecting;
    PlayerSkinManager* home = Home();
    if (Owned(hair, idSkin)) {
        int& worn = Worn(hair);
        // A lent skin taken off stays lent: it is taken back at the first end of game at which
        // it is worn.
        const int wornBefore = worn;
        worn = idSkin;
        if (home != nullptr) (hair ? home->idSkin_Hair : home->idSkin_Body) = idSkin;
        RefreshCard(hair, wornBefore);
    }
    selecting = idSkin;
    RefreshCard(hair, previous);
    RefreshCard(hair, idSkin);

    const Skin_Save* entry = Entry(hair, idSkin);
    const bool owned = Owned(hair, idSkin);
    // A borrowed skin keeps its buy button: buying it makes it owned for good.
    const bool lent = entry != nullptr && entry->amountVideAds > 0;
    // These two conditions are exact opposites, so either the buy row or the owned label shows. A
    // lent skin gets the buy row together with the one-game note.
    SetActive(obj_BtnSkinLock, !owned || lent);
    SetActive(obj_BtnSkinUnlock, owned && !lent);
    SetActive(obj_OneTime, lent);
    ShowPrice(hair, idSkin);
    // The half not being previewed is passed as -1.
    if (home != nullptr) home->WearSkin_Force(hair ? idSkin : -1, hair ? -1 : idSkin);
}

// A card knows its index but not its catalogue, so the open tab tells which one is meant.
void Popup_Skin::Btn_SelectSkin(Card_Skin& card) {
    services::PlayClick();
    if (tab == 1) {
        ClickToSkin_Body(card.idCard);
    } else {
        ClickToSkin_Hair(card.idCard);
    }
}

void Popup_Skin::Btn_ChangeTab(int idTab) {
    services::PlayClick();
    ShowTab(idTab);
}

// Acts on the open tab's selection, not on what is worn. The save list and the catalogue can
// differ in length, so the id is checked against both.
void Popup_Skin::Btn_Buy() {
    services::PlayClick();
    DataManager* dm = DataManager::ins.Get();
    if (dm == nullptr) return;
    const bool hair = tab == 0;
    const int id = hair ? idSelecting_Hair : idSelecting_Body;
    Skin_Save* entry = Entry(hair, id);
    if (entry == nullptr || id >= static_cast<int>(Catalogue(hair).size())) return;
    // An owned skin is never sold twice (a borrowed one may be bought for good).
    if (entry->isUnlock && entry->amountVideAds == 0) return;
    const int cost = Catalogue(hair)[static_cast<std::size_t>(id)].cost;
    if (dm->gameSave.gold < cost) {
        ShakeBuy();
        return;
    }
    services::PlayClick();
    // Own the skin before paying: ChangeGold saves the record, so the coins and the skin reach
    // the disk together and an interrupted purchase cannot take the coins alone.
    entry->amountVideAds = 0;
    entry->isUnlock = true;
    if (cost > 0) {
        dm->ChangeGold(-cost, hair ? "BuySkinHair_Gold" : "BuySkinBody_Gold", true);
    } else {
        // ChangeGold is skipped for a free skin, so the record is saved directly.
        dm->SaveGame();
    }
    // The skin now counts as owned, so this wears it, swaps the buttons and checks the price
    // against the reduced gold.
    ClickToSkin(hair, id);
}

void Popup_Skin::Lend(bool hair, int id) {
    Skin_Save* entry = Entry(hair, id);
    if (entry == nullptr) return;
    entry->amountVideAds = AddClamped(entry->amountVideAds, 1);
    // This must come before ClickToSkin, which would otherwise treat the skin as locked and only
    // preview it.
    entry->isUnlock = true;
    ClickToSkin(hair, id);
    // With isSkipAds set, no completed reward is reported, though the loan itself still stands.
    const bool watched = !(GameManager::ins && GameManager::ins->isSkipAds);
    if (watched && FirebaseManager::ins && DataManager::ins) {
        FirebaseManager::ins->ads_reward_complete(hair ? "SkinHair" : "SkinBody",
                                                  DataManager::ins->gameSave.totalLevel);
    }
}

void Popup_Skin::Btn_VideoAds() {
    services::PlayClick();
    const bool hair = tab == 0;
    const int id = hair ? idSelecting_Hair : idSelecting_Body;
    const Skin_Save* entry = Entry(hair, id);
    // A skin owned for good is refused, but one already lent may be borrowed again, which raises
    // its count.
    if (entry == nullptr || (entry->isUnlock && entry->amountVideAds == 0)) return;
    MaxManager* ads = MaxManager::Ins.Get();
    if (ads == nullptr) {
        engine::Log::Error("Lỗi Popup_Skin: no ad manager, skin {} not lent", id);
        return;
    }
    // The skin chosen when the ad was asked for is the one lent, whatever the tab shows later.
    const engine::Ref<Popup_Skin> self(this);
    ads->ShowRewardedAd(
        hair ? "BuySkinHair_VideoAds" : "BuySkinBody_VideoAds",
        [self, hair, id] {
            if (Popup_Skin* popup = self.Get()) popup->Lend(hair, id);
        },
        [id] { engine::Log::Info("Skin {} not lent: no reward", id); });
}

void Popup_Skin::Btn_ChangeGender() {
    services::PlayClick();
    if (!DataManager::ins) return;
    GameSave& save = DataManager::ins->gameSave;
    std::swap(save.isMan, save.isWoman);
    ClickToGender();
    // The worn skins may not fit the new gender, so both halves go back to skin 0, whose card is
    // shown for either.
    ClickToSkin_Hair(0);
    ClickToSkin_Body(0);
}

void Popup_Skin::Close(bool /*showUIForm*/) {
    // The form comes back whatever the caller asked: the popup hid it.
    PopupBase::Close(true);
    if (HasHomeForm() && onSkinPopup) onSkinPopup(false);
    if (PlayerSkinManager* home = Home()) home->ReloadSkin();  // undo any preview
    if (DataManager::ins) DataManager::ins->SaveGame();
}

void Popup_Skin::Btn_Close() {
    services::PlayClick();
    Close(true);
}

}  // namespace game
