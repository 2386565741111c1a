/*
 * Builds the widget tree of the skin popup and connects it to the fields and methods of
 * Popup_Skin. No card is made while the tree is built: the popup receives three functions that
 * make, place and reveal a card, and calls them once it is shown, so grid sizes stay on this side.
 * Buttons reach the popup through Call, and the refs stored here are what the popup later switches
 * on and off, tints or fills with text. RegisterSkinsPopup hands the builder to the engine's
 * templates under the popup's name.
 */
#include "shell/skins/register_skins.h"

#include <algorithm>
#include <string>

#include "common/ui_helpers.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_registry.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/svg_icon.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/data_skin.h"
#include "shell/core/game_enums.h"
#include "shell/skins/popup_skin.h"
#include "shell/skins/skin_looks.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

// Card grid: four columns of square cards inside a scrolling list.
constexpr int kColumns = 4;
// Position and size of the grid both follow from these numbers: the step from one card to the next
// is 220 + 22 = 242 units.
constexpr float kCard = 220.0f;
constexpr float kGap = 22.0f;
// Comes to 4 * 220 + 3 * 22 = 946. The 4 and the 3 are the columns and the gaps between them, so
// they must change together with kColumns.
constexpr float kListWidth = 4 * kCard + 3 * kGap;
// Slightly less than two full rows: the second row ends 472 units below the top of the content.
constexpr float kListHeight = 460.0f;
// Used only for the height a list starts with; card_Place later sets the height from the cards
// shown.
constexpr int kMaxRows = 8;

// The popup switches whole objects on and off, so it stores the object that owns a widget and not
// the widget itself.
engine::Ref<engine::GameObject> RefOf(engine::Behaviour& part) {
    return engine::Ref<engine::GameObject>(part.gameObject());
}

template <typename... Args>
std::function<void()> Call(Popup_Skin& popup, void (Popup_Skin::*operation)(Args...),
                           Args... args) {
    // The callback keeps a Ref and tests it at the moment of the tap, so a button that outlives
    // its popup does nothing. The arguments are copied when the callback is made.
    const engine::Ref<Popup_Skin> self(popup);
    return [self, operation, args...] {
        if (Popup_Skin* p = self.Get()) (p->*operation)(args...);
    };
}

// A card: background, picture, name, VIP badge, selection frame and worn tick. Cards are placed
// in catalogue order in the grid of their container.
Vec2 GridSpot(int slot) {
    // Slots fill a row from left to right, then go down. Slot 5 is column 1, row 1: x = -473 + 110
    // + 242 = -121 and y = -110 - 10 - 242 = -362. The 10 is the margin above the first row, and y
    // is negative because it is measured down from the top edge.
    const int column = slot % kColumns;
    const int row = slot / kColumns;
    return {-kListWidth * 0.5f + kCard * 0.5f + static_cast<float>(column) * (kCard + kGap),
            -kCard * 0.5f - 10.0f - static_cast<float>(row) * (kCard + kGap)};
}

// The card picture's colour: the hair colour or the shirt colour of the skin's look.
Vec4 IconColor(bool hair, const Data_Skin& skin) {
    // A hair skin and a body skin have different look types, each filled from the skin's keyID. Of
    // a body look only the shirt colour is used.
    if (hair) {
        HairSkinLook look;
        HairLookOf(skin.keyID, look);
        return look.color;
    }
    BodySkinLook look;
    BodyLookOf(skin.keyID, look);
    return look.shirt;
}

// Makes all the parts that RefreshCard switches or tints, but leaves their state alone: Show
// redraws each card after making it. The first position comes from the catalogue index and is
// replaced when the cards are packed for the gender.
Card_Skin& MakeCard(engine::World& world, engine::Transform& container, const Data_Skin& skin,
                    bool hair, int index) {
    engine::RectTransform& root =
        ui::CreateElement(world, "Card_" + skin.keyID, container, GridSpot(index), {kCard, kCard});
    // GridSpot measures from the top centre of the container, so the card must be anchored there;
    // another anchor would shift the whole grid.
    root.anchorMin = root.anchorMax = {0.5f, 1.0f};
    Card_Skin& card = root.gameObject().AddComponent<Card_Skin>();
    card.iconColor = IconColor(hair, skin);

    // Created before the background and 16 units larger, so the background covers its middle and a
    // rim of 8 units stays visible on each side.
    engine::Image& frame = ui::CreateImage(world, "Selecting", root.transform(), {0, 0},
                                           {kCard + 16, kCard + 16}, palette::kGold);
    // Decorations take no raycasts, so a tap on them still reaches the card's button.
    frame.raycastTarget = false;
    card.obj_Selecting = RefOf(frame);

    engine::Button& bg = ui::CreateButton(world, "BG", root.transform(), {0, 0}, {kCard, kCard});
    // This is the button's own image, which RefreshCard colours to tell owned cards from locked
    // ones.
    card.image_BG = engine::Ref<engine::Image>(*bg.GetComponent<engine::Image>());
    const engine::Ref<Card_Skin> self(card);
    bg.onClick.AddListener([self] {
        if (Card_Skin* c = self.Get()) c->Btn_Select();
    });

    // Starts as a plain white square that RefreshCard tints with iconColor. When the skin's
    // picture arrives, the popup gives this same image a sprite, a new size and a new position.
    engine::Image& avatar =
        ui::CreateImage(world, "Avatar", bg.transform(), {0, 16}, {130, 130}, palette::kWhite);
    avatar.raycastTarget = false;
    card.image_Avatar = engine::Ref<engine::Image>(avatar);
    MakeLabel(world, bg.transform(),
              {.name = "Name",
               .text = skin.nameCharSkin,
               .at = {0, -80},
               .size = {kCard - 12, 50},
               .fontSize = 34,
               .color = {0.12f, 0.12f, 0.18f, 1},
               .bold = true});

    engine::Image& vip =
        ui::CreateImage(world, "VIP", root.transform(), {-62, 86}, {96, 46}, palette::kPink);
    vip.raycastTarget = false;
    MakeLabel(world, vip.transform(),
              {.name = "Text",
               .text = "VIP",
               .at = {0, 0},
               .size = {96, 46},
               .fontSize = 32,
               .bold = true});
    card.obj_VIP = RefOf(vip);

    // The lock and the ON badge share the upper right corner. They are not meant to meet: the lock
    // marks a skin not owned, and ClickToSkin puts on only owned ones.
    engine::SvgIcon& lock = MakeIcon(world, root.transform(), "lock", {78, 80}, 50);
    lock.raycastTarget = false;
    card.obj_Lock = RefOf(lock);

    engine::Image& worn =
        ui::CreateImage(world, "Wearing", root.transform(), {70, 86}, {70, 46}, palette::kGreen);
    worn.raycastTarget = false;
    MakeLabel(world, worn.transform(),
              {.name = "Text",
               .text = "ON",
               .at = {0, 0},
               .size = {70, 46},
               .fontSize = 30,
               .bold = true});
    card.obj_Wearing = RefOf(worn);
    return card;
}

// One tab's scrolling card list; returns the list object and sets `content` to its container.
engine::GameObject& MakeList(engine::World& world, std::string name, std::string cardsName,
                             engine::Transform& panel, engine::Ref<engine::GameObject>& content) {
    // A starting height of 8 * 242 + 20 = 1956 units, in force until the first card is placed.
    const float contentHeight = static_cast<float>(kMaxRows) * (kCard + kGap) + 20.0f;
    engine::ScrollRect& scroll = ui::CreateScrollView(
        world, std::move(name), panel, {0, 110}, {kListWidth + 20, kListHeight}, contentHeight);
    if (scroll.content) {
        // The name matters: card_SkinBase reads it to tell the hair list from the body list.
        scroll.content->gameObject().SetName(std::move(cardsName));
        // If the scroll view has no content, this ref stays empty and MakeCards logs an error and
        // makes no cards for the tab.
        content = engine::Ref<engine::GameObject>(scroll.content->gameObject());
    }
    return scroll.gameObject();
}

// A tab button with its on and off looks.
void MakeTab(engine::World& world, engine::Transform& panel, std::string name, std::string caption,
             float x, std::function<void()> onClick, engine::Ref<engine::GameObject>& on,
             engine::Ref<engine::GameObject>& off) {
    // The button itself is fully transparent and has no caption. What the player sees are the two
    // looks stacked on it, of which ShowTab keeps one active.
    engine::Button& tab = MakeButton(world, panel,
                                     {.name = std::move(name),
                                      .caption = "",
                                      .at = {x, 400},
                                      .size = {440, 100},
                                      .color = {0, 0, 0, 0},
                                      .fontSize = 0,
                                      .onClick = std::move(onClick)});
    engine::Image& offLook =
        ui::CreateImage(world, "Off", tab.transform(), {0, 0}, {440, 100}, palette::kDim);
    offLook.raycastTarget = false;
    MakeLabel(world, offLook.transform(),
              {.name = "Text",
               .text = caption,
               .at = {0, 0},
               .size = {440, 120},
               .fontSize = 56,
               .color = {0.8f, 0.8f, 0.85f, 1},
               .bold = true});
    engine::Image& onLook =
        ui::CreateImage(world, "On", tab.transform(), {0, 0}, {440, 100}, palette::kOrange);
    onLook.raycastTarget = false;
    MakeLabel(world, onLook.transform(),
              {.name = "Text",
               .text = caption,
               .at = {0, 0},
               .size = {440, 120},
               .fontSize = 60,
               .bold = true});
    // These references are fields of the popup, so the assignment is what lets ShowTab find the
    // two looks.
    on = RefOf(onLook);
    off = RefOf(offLook);
}

}  // namespace

// Builds one popup and returns its root object. Prices, ownership and cards are not filled in
// here; they come with Show.
engine::GameObject& BuildPopupSkin(engine::World& world) {
    engine::GameObject& rootObject = world.CreateObject("Popup_Skin");
    engine::RectTransform& root = rootObject.AddComponent<engine::RectTransform>();
    root.Stretch();
    Popup_Skin& popup = rootObject.AddComponent<Popup_Skin>();
    popup.idPopup = PopupUI::Popup_Skin;
    popup.isCloseByEscape = true;
    engine::Transform& top = root.transform();

    // The upper half stays clear: the home character stands there in its skin pose. The panel
    // is opaque and ends above the banner strip.
    const Vec4 opaque{palette::kPanel.r, palette::kPanel.g, palette::kPanel.b, 1.0f};
    engine::Image& panel = ui::CreateImage(world, "Panel", top, {0, 0}, {1040, 930}, opaque);
    // Anchored to the bottom centre, so the panel keeps its distance from the banner strip on
    // screens of any height.
    RectOf(panel).SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // 465 is half of the panel's height of 930, which puts its lower edge exactly at
    // kBannerHeight.
    RectOf(panel).anchoredPosition = {0, kBannerHeight + 465.0f};
    engine::Transform& p = panel.transform();

    // The 0 and 1 bound here are the tab numbers ShowTab works with, 0 for hair and 1 for body. At
    // x = -250 and 250 with a width of 440, the tabs leave 60 units between them.
    MakeTab(world, p, "BtnTabHair", "HAIR", -250, Call(popup, &Popup_Skin::Btn_ChangeTab, 0),
            popup.obj_TapHair_On, popup.obj_TapHair_Off);
    MakeTab(world, p, "BtnTabBody", "OUTFIT", 250, Call(popup, &Popup_Skin::Btn_ChangeTab, 1),
            popup.obj_TapBody_On, popup.obj_TapBody_Off);

    // Two refs are kept for one list: the outer object, which ShowTab switches, and the content,
    // which receives the cards. Both lists take the same place on the panel, so only one should be
    // active.
    popup.obj_ListCardSkins_Hair = engine::Ref<engine::GameObject>(
        MakeList(world, "ListHair", "HairCards", p, popup.tran_ListCardSkins_Hair));
    popup.obj_ListCardSkins_Body = engine::Ref<engine::GameObject>(
        MakeList(world, "ListBody", "BodyCards", p, popup.tran_ListCardSkins_Body));

    popup.card_SkinBase = [](engine::Transform& container, const Data_Skin& skin,
                             int index) -> Card_Skin& {
        // This text must match the name given to the hair list's content above. If only one of
        // them were renamed, hair cards would be made with shirt colours.
        const bool hair = container.gameObject().name() == "HairCards";
        return MakeCard(container.gameObject().world(), container, skin, hair, index);
    };
    popup.card_Reveal = [](Card_Skin& card) {
        auto* scroll = card.gameObject().GetComponentInParent<engine::ScrollRect>();
        auto* rect = card.gameObject().GetComponent<engine::RectTransform>();
        if (scroll == nullptr || rect == nullptr || !scroll->content) return;
        // The card's row in the middle of the window, within the content's ends.
        const float depth = -rect->anchoredPosition.y;
        // The floor of zero keeps the clamp below valid, since its upper bound may not be less
        // than its lower one. A single row is 262 units high, and 262 - 460 would be negative.
        const float room = std::max(0.0f, scroll->content->sizeDelta.y - kListHeight);
        // Ends a glide still under way, which could carry the list off the card again.
        scroll->StopMovement();
        // For slot 13 in five rows the depth is 846, the content 1230 and the room 770, so the
        // list scrolls to 846 - 230 = 616. A card in the top row gives 120 - 230, which is clamped
        // to 0, and one in the last row gives 858, which is clamped to 770.
        scroll->content->SetAnchoredPosition({scroll->content->anchoredPosition.x,
                                              std::clamp(depth - kListHeight * 0.5f, 0.0f, room)});
    };
    // Called by ClickToGender for the cards that fit; a hidden card keeps its old position.
    popup.card_Place = [](Card_Skin& card, int slot) {
        if (auto* rect = card.gameObject().GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(GridSpot(slot));
        }
        // Slots are placed in order: the last one sets how far the list scrolls.
        auto* scroll = card.gameObject().GetComponentInParent<engine::ScrollRect>();
        if (scroll != nullptr && scroll->content) {
            // The division is between whole numbers: slot 3 gives one row and a height of 262,
            // slot 4 gives two rows and 504. A lower slot placed later would shrink the content
            // and put the last rows out of reach.
            const float rows = static_cast<float>(slot / kColumns + 1);
            scroll->content->sizeDelta.y = rows * (kCard + kGap) + 20.0f;
        }
    };

    // Locked skin: buy for gold, or borrow for one game by an ad.
    engine::RectTransform& locked =
        ui::CreateElement(world, "BtnSkinLock", p, {0, -230}, {1000, 130});
    // Both buttons are children of this row, so switching the one object shows or hides buying and
    // borrowing together.
    popup.obj_BtnSkinLock = RefOf(locked);
    engine::Button& buy = MakeButton(world, locked.transform(),
                                     {.name = "BtnBuy",
                                      .caption = "",
                                      .at = {-240, 0},
                                      .size = {440, 130},
                                      .color = palette::kGreen,
                                      .fontSize = 0,
                                      .onClick = Call(popup, &Popup_Skin::Btn_Buy)});
    // ShowPrice tints this button and ShakeBuy moves it. The coin and the price are its children
    // and swing along with it.
    popup.btn_Buy = engine::Ref<engine::Button>(buy);
    // These replace the defaults in the popup's class. color_Buy equals the colour the button is
    // made with, so an affordable price restores its first look.
    popup.color_Buy = palette::kGreen;
    popup.color_BuyOutOfReach = palette::kGrey;
    engine::Image& coin =
        ui::CreateImage(world, "Coin", buy.transform(), {-120, 0}, {70, 70}, palette::kGold);
    coin.raycastTarget = false;
    // The text shown here is overwritten by ShowPrice each time a skin is selected.
    popup.txt_Cost = engine::Ref<engine::Text>(MakeLabel(world, buy.transform(),
                                                         {.name = "Cost",
                                                          .text = "0",
                                                          .at = {50, 0},
                                                          .size = {260, 130},
                                                          .fontSize = 70,
                                                          .bold = true}));
    engine::Button& video = MakeButton(world, locked.transform(),
                                       {.name = "BtnVideoAds",
                                        .caption = "1 GAME",
                                        .at = {240, 0},
                                        .size = {440, 130},
                                        .color = palette::kOrange,
                                        .fontSize = 60,
                                        .onClick = Call(popup, &Popup_Skin::Btn_VideoAds)});
    engine::Image& ad =
        ui::CreateImage(world, "AdBadge", video.transform(), {180, 52}, {80, 44}, palette::kPink);
    ad.raycastTarget = false;
    MakeLabel(world, ad.transform(),
              {.name = "Text",
               .text = "AD",
               .at = {0, 0},
               .size = {80, 44},
               .fontSize = 30,
               .bold = true});

    // Takes the same spot as the buy row; ClickToSkin shows one or the other.
    engine::Text& owned = MakeLabel(world, p,
                                    {.name = "SkinUnlock",
                                     .text = "OWNED",
                                     .at = {0, -230},
                                     .size = {600, 130},
                                     .fontSize = 72,
                                     .color = {0.6f, 0.95f, 0.7f, 1},
                                     .bold = true});
    popup.obj_BtnSkinUnlock = RefOf(owned);
    // Fits the narrow gap between the list, which ends at -120, and the buy row, which starts at
    // -165: the text reaches from -122 to -162.
    engine::Text& oneTime = MakeLabel(world, p,
                                      {.name = "OneTime",
                                       .text = "FOR ONE GAME",
                                       .at = {0, -142},
                                       .size = {600, 40},
                                       .fontSize = 32,
                                       .color = palette::kGold,
                                       .bold = true});
    popup.obj_OneTime = RefOf(oneTime);

    // Gender switch and close.
    engine::Button& gender = MakeButton(world, p,
                                        {.name = "BtnGender",
                                         .caption = "",
                                         .at = {-300, -395},
                                         .size = {340, 100},
                                         .color = palette::kDim,
                                         .fontSize = 0,
                                         .onClick = Call(popup, &Popup_Skin::Btn_ChangeGender)});
    // The two labels lie on top of each other, and ClickToGender shows them by the flags in the
    // save. The button therefore names the present gender, not the one a tap would switch to.
    popup.obj_ManOn = RefOf(MakeLabel(world, gender.transform(),
                                      {.name = "ManOn",
                                       .text = "MAN",
                                       .at = {0, 0},
                                       .size = {340, 110},
                                       .fontSize = 52,
                                       .bold = true}));
    popup.obj_WomanOn = RefOf(MakeLabel(world, gender.transform(),
                                        {.name = "WomanOn",
                                         .text = "WOMAN",
                                         .at = {0, 0},
                                         .size = {340, 110},
                                         .fontSize = 52,
                                         .bold = true}));
    // No ref is kept, because the popup never changes this button. Its tap leads to Close, which
    // saves the record.
    MakeButton(world, p,
               {.name = "BtnClose",
                .caption = "DONE",
                .at = {300, -395},
                .size = {340, 100},
                .color = palette::kPink,
                .fontSize = 56,
                .onClick = Call(popup, &Popup_Skin::Btn_Close)});
    return rootObject;
}

// Only the builder is stored here; the popup's objects are created when the builder is run. This
// has to happen before the popup is asked for by this name.
void RegisterSkinsPopup(engine::Engine& engine) {
    engine.templates().Register("Popup_Skin", BuildPopupSkin);
}

}  // namespace game
