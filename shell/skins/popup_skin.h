#pragma once
// The skin popup, opened from the home screen: hair and body tabs of cards, a preview of the
// selected skin on the home character, wearing owned skins, buying locked ones for gold,
// borrowing them for one game by a rewarded ad, and the gender switch.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/core/data_skin.h"
#include "shell/core/game_save.h"
#include "shell/form_base.h"
#include "shell/skins/player_skin_manager.h"
#include "shell/skins/skin_card_pictures.h"

namespace game {

class AnimationUIBase;
class Popup_Skin;

// One card of a tab: the catalogue index and its parts.
class Card_Skin : public engine::Behaviour {
  public:
    int idCard = 0;
    engine::Ref<engine::Image> image_BG, image_Avatar;
    engine::Ref<engine::GameObject> obj_Selecting, obj_Wearing, obj_VIP;
    // The lock badge over a skin not owned yet.
    engine::Ref<engine::GameObject> obj_Lock;
    engine::Ref<Popup_Skin> popup_Skin;
    // The swatch's colour (the skin's main colour) until the card has its picture; swatch and
    // picture are shown dimmed while the skin is locked.
    engine::Vec4 iconColor{1, 1, 1, 1};
    void Btn_Select();
};

class Popup_Skin : public PopupBase {
  public:
    // The home camera's glide: true to the skin pose, false back to the home pose. The home
    // scene connects it; unset, the camera stays.
    static inline std::function<void(bool open)> onSkinPopup;

    bool isInit = false;
    int tab = 0;  // 0 hair, 1 body
    int idSelecting_Hair = 0;
    int idSelecting_Body = 0;
    // Builds card `index` of a catalogue (with all its parts set) under `container`.
    std::function<Card_Skin&(engine::Transform& container, const Data_Skin& skin, int index)>
        card_SkinBase;
    // Puts a card at position `slot` of its list; shown cards are packed in catalogue order.
    std::function<void(Card_Skin& card, int slot)> card_Place;
    // Scrolls a card's list so that the card is in view.
    std::function<void(Card_Skin& card)> card_Reveal;
    engine::Vec4 sprite_Unlock{0.95f, 0.95f, 0.98f, 1};  // card backgrounds, owned and locked
    engine::Vec4 sprite_Lock{0.32f, 0.34f, 0.42f, 1};
    engine::Ref<engine::GameObject> tran_ListCardSkins_Hair, tran_ListCardSkins_Body;
    engine::Ref<engine::GameObject> obj_ListCardSkins_Hair, obj_ListCardSkins_Body;
    std::vector<engine::Ref<Card_Skin>> listSkins_Hair, listSkins_Body;
    engine::Ref<engine::GameObject> obj_TapHair_On, obj_TapHair_Off, obj_TapBody_On,
        obj_TapBody_Off;
    engine::Ref<engine::GameObject> obj_ManOn, obj_WomanOn;
    engine::Ref<engine::GameObject> obj_BtnSkinLock, obj_BtnSkinUnlock, obj_OneTime;
    engine::Ref<engine::Text> txt_Cost;
    // The gold buy button: greyed while the price is out of reach, shaken when tapped then.
    engine::Ref<engine::Button> btn_Buy;
    engine::Vec4 color_Buy{0.18f, 0.72f, 0.38f, 1}, color_BuyOutOfReach{0.4f, 0.42f, 0.5f, 1};
    // The cards' pictures of the skins (made on the popup's first Show when left empty).
    engine::Ref<SkinCardPictures> pictures;
    // The home character; looked up by its name "MyPlayerHome" when left empty.
    engine::Ref<PlayerSkinManager> playerHome;

    void Show() override;
    void Close(bool showUIForm) override;
    void Btn_ChangeTab(int idTab);
    void Btn_SelectSkin(Card_Skin& card);
    void Btn_Buy();
    void Btn_VideoAds();
    void Btn_ChangeGender();
    void Btn_Close();
    void ClickToSkin_Hair(int idSkin);
    void ClickToSkin_Body(int idSkin);
    void ClickToGender();

  private:
    PlayerSkinManager* Home();
    void ShowTab(int idTab);
    void MakeCards(bool hair);
    void WantPictures(bool hair);
    void RefreshCard(bool hair, int id);
    void ClickToSkin(bool hair, int idSkin);
    void Lend(bool hair, int id);
    void RevealWorn(bool hair);
    void ShowPrice(bool hair, int idSkin);
    void ShakeBuy();
    std::shared_ptr<AnimationUIBase> shake_;
    engine::Vec2 buyRest_{0, 0};
    bool buyRestKnown_ = false;
};

}  // namespace game
