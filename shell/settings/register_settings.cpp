#include "shell/settings/register_settings.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"
#include "shell/settings/popup_offer.h"
#include "shell/settings/popup_rate.h"
#include "shell/settings/popup_settings.h"
#include "shell/settings/settings_kit.h"

namespace game {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;
using namespace settings;

namespace {

engine::Ref<engine::GameObject> RefOf(engine::Behaviour& part) {
    return engine::Ref<engine::GameObject>(part.gameObject());
}

// A 0..100 whole-number slider whose changes call `changed`.
engine::Slider& MakeVolume(engine::World& world, engine::Transform& panel, const char* name,
                           const char* caption, float y, std::function<void()> changed) {
    MakeLabel(world, std::string(name) + "Label", panel, caption, {-250, y}, {300, 90}, 56, kWhite,
              true);
    engine::Slider& slider = ui::CreateSlider(world, name, panel, {140, y}, {460, 60});
    slider.SetRange(0, 100);
    slider.SetWholeNumbers(true);
    slider.onValueChanged.AddListener([changed = std::move(changed)](float) { changed(); });
    return slider;
}

// A numeric field with step buttons: the field's text moves by `step`, clamped to [lo, hi].
engine::Text& MakeNumberField(engine::World& world, engine::Transform& parent, const char* name,
                              Vec2 at, int step, int lo, int hi) {
    engine::Image& box =
        ui::CreateImage(world, name, parent, at, {220, 90}, {0.08f, 0.09f, 0.15f, 1});
    engine::Text& field =
        MakeLabel(world, "Text", box.transform(), "0", {0, 0}, {210, 90}, 48, kWhite, true);
    const engine::Ref<engine::Text> ref(field);
    auto stepper = [ref, step, lo, hi](int sign) {
        return [ref, step, lo, hi, sign] {
            engine::Text* text = ref.Get();
            if (text == nullptr) return;
            int value = 0;
            if (!ParseInt(text->text, value)) value = lo;
            const long long next = static_cast<long long>(value) + sign * step;
            text->SetText(std::to_string(std::clamp<long long>(next, lo, hi)));
        };
    };
    MakeButton(world, "Minus", parent, at + Vec2{-160, 0}, {80, 80}, kGrey, "-", 56, stepper(-1));
    MakeButton(world, "Plus", parent, at + Vec2{160, 0}, {80, 80}, kGrey, "+", 56, stepper(1));
    return field;
}

void BuildCheatPanel(engine::World& world, engine::Transform& top, Popup_Settings& popup) {
    engine::RectTransform& cheat = ui::CreateElement(world, "Cheat", top, {0, -640}, {980, 560});
    engine::Image& back = ui::CreateImage(world, "CheatBack", cheat.transform(), {0, 0}, {980, 560},
                                          {0.25f, 0.08f, 0.10f, 0.95f});
    back.raycastTarget = false;
    engine::Transform& c = cheat.transform();
    popup.obj_Cheat = engine::Ref<engine::GameObject>(cheat.gameObject());
    MakeLabel(world, "CheatTitle", c, "CHEATS", {0, 230}, {900, 70}, 48, kGold, true);

    MakeLabel(world, "SeasonLabel", c, "Season", {-360, 140}, {220, 80}, 44);
    popup.inputField_Season = MakeNumberField(world, c, "InputSeason", {-20, 140}, 1, 1, 19);
    MakeButton(world, "BtnCheatSeason", c, {340, 140}, {220, 90}, kOrange, "SET", 44,
               Call(popup, &Popup_Settings::CheatSeason));

    MakeLabel(world, "LevelLabel", c, "Level", {-360, 30}, {220, 80}, 44);
    engine::Image& box =
        ui::CreateImage(world, "DropdownLevel", c, {-20, 30}, {220, 90}, {0.08f, 0.09f, 0.15f, 1});
    LevelDropdown& dropdown = box.gameObject().AddComponent<LevelDropdown>();
    dropdown.txt_Caption =
        MakeLabel(world, "Caption", box.transform(), "-", {0, 0}, {210, 90}, 30, kWhite, true);
    popup.dropdown_Level = engine::Ref<LevelDropdown>(dropdown);
    const engine::Ref<LevelDropdown> levels(dropdown);
    MakeButton(world, "Prev", c, {-180, 30}, {80, 80}, kGrey, "<", 56, [levels] {
        if (levels) levels->Previous();
    });
    MakeButton(world, "Next", c, {140, 30}, {80, 80}, kGrey, ">", 56, [levels] {
        if (levels) levels->Next();
    });
    MakeButton(world, "BtnCheatLevel", c, {340, 30}, {220, 90}, kOrange, "SET", 44,
               Call(popup, &Popup_Settings::CheatLevel));

    MakeLabel(world, "MoneyLabel", c, "Gold", {-360, -80}, {220, 80}, 44);
    popup.inputField_Money =
        MakeNumberField(world, c, "InputMoney", {-20, -80}, 1000, 0, Popup_Settings::kMaxCheatGold);
    MakeButton(world, "BtnCheatMoney", c, {340, -80}, {220, 90}, kOrange, "ADD", 44,
               Call(popup, &Popup_Settings::CheatMoney));

    MakeButton(world, "BtnCheatSkins", c, {-220, -200}, {400, 100}, kTeal, "ALL SKINS", 44,
               Call(popup, &Popup_Settings::CheatUnlockAllSkins));
    MakeLabel(world, "HideLabel", c, "Hide UI", {120, -200}, {200, 80}, 44);
    engine::Toggle& toggle = ui::CreateToggle(world, "ToggleAllSkins", c, {300, -200}, {80, 80});
    popup.toggle_AllSkins = engine::Ref<engine::Toggle>(toggle);
    // The toggle shows the hide-interface state; tapping it flips that state.
    const engine::Ref<Popup_Settings> self(popup);
    toggle.onValueChanged.AddListener([self](bool) {
        if (self) self->CheatHideUI();
    });
}

}  // namespace

engine::GameObject& BuildPopupSettings(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_Settings");
    Popup_Settings& popup = root.gameObject().AddComponent<Popup_Settings>();
    popup.idPopup = PopupUI::Popup_Settings;
    popup.isCloseByEscape = true;
    engine::Transform& top = root.transform();
    MakeBackdrop(world, top, 0.75f);
    engine::Transform& panel = MakePanel(world, top, {0, 220}, {900, 860});
    MakeLabel(world, "Title", panel, "SETTINGS", {0, 330}, {860, 130}, 96, kWhite, true);

    popup.slider_Music = engine::Ref<engine::Slider>(MakeVolume(
        world, panel, "SliderMusic", "Music", 160, Call(popup, &Popup_Settings::BtnReloadMusic)));
    popup.slider_Sound = engine::Ref<engine::Slider>(MakeVolume(
        world, panel, "SliderSound", "Sound", 20, Call(popup, &Popup_Settings::BtnReloadSound)));

    MakeLabel(world, "VibrationLabel", panel, "Vibration", {-250, -120}, {300, 90}, 56, kWhite,
              true);
    engine::Button& vibration =
        MakeButton(world, "BtnVibration", panel, {140, -120}, {300, 110}, {0, 0, 0, 0}, "", 0,
                   Call(popup, &Popup_Settings::BtnVibration));
    engine::Image& on =
        ui::CreateImage(world, "VibrationOn", vibration.transform(), {0, 0}, {300, 110}, kGreen);
    on.raycastTarget = false;
    MakeLabel(world, "Label", on.transform(), "ON", {0, 0}, {280, 100}, 60, kWhite, true);
    engine::Image& off =
        ui::CreateImage(world, "VibrationOff", vibration.transform(), {0, 0}, {300, 110}, kGrey);
    off.raycastTarget = false;
    MakeLabel(world, "Label", off.transform(), "OFF", {0, 0}, {280, 100}, 60, kWhite, true);
    popup.obj_Vibration_On = RefOf(on);
    popup.obj_Vibration_Off = RefOf(off);

    MakeButton(world, "BtnClose", panel, {0, -310}, {440, 130}, kPink, "CLOSE", 64,
               Call(popup, &Popup_Settings::BtnClose));
    BuildCheatPanel(world, top, popup);
    return root.gameObject();
}

engine::GameObject& BuildPopupRate(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_Rate");
    Popup_Rate& popup = root.gameObject().AddComponent<Popup_Rate>();
    popup.idPopup = PopupUI::Popup_Rate;
    popup.isCloseByEscape = true;
    engine::Transform& top = root.transform();
    MakeBackdrop(world, top, 0.75f);
    engine::Transform& panel = MakePanel(world, top, {0, 0}, {940, 900});
    MakeLabel(world, "Title", panel, "ENJOYING THE GAME?", {0, 330}, {900, 110}, 72, kWhite, true);
    MakeLabel(world, "Hint", panel, "Tap a star to rate us", {0, 220}, {860, 80}, 48,
              {0.85f, 0.87f, 0.95f, 1});

    const engine::Ref<Popup_Rate> self(popup);
    for (int i = 0; i < Popup_Rate::kStars; ++i) {
        const Vec2 at{static_cast<float>(i - 2) * 170.0f, 50};
        engine::Button& button = MakeButton(world, "Star" + std::to_string(i), panel, at,
                                            {150, 150}, kDim, "", 0, nullptr);
        Card_Star& card = button.gameObject().AddComponent<Card_Star>();
        card.idCard = i;
        engine::Image& lit =
            ui::CreateImage(world, "StarOn", button.transform(), {0, 0}, {150, 150}, kGold);
        lit.raycastTarget = false;
        MakeLabel(world, "Mark", button.transform(), "*", {0, -20}, {150, 150}, 150,
                  {0.15f, 0.1f, 0.05f, 1}, true);
        card.obj_StarOn = RefOf(lit);
        const engine::Ref<Card_Star> star(card);
        button.onClick.AddListener([self, star] {
            if (self && star) self->BtnStar(*star);
        });
        popup.listStar.push_back(star);
    }

    engine::Button& sure = MakeButton(world, "BtnSure", panel, {0, -150}, {520, 140}, kGreen,
                                      "RATE", 68, Call(popup, &Popup_Rate::BtnOk));
    popup.obj_BtnSureOn = RefOf(sure);
    engine::Image& sureOff =
        ui::CreateImage(world, "BtnSureOff", panel, {0, -150}, {520, 140}, kGrey);
    MakeLabel(world, "Label", sureOff.transform(), "RATE", {0, 0}, {500, 130}, 68,
              {0.75f, 0.75f, 0.8f, 1}, true);
    popup.obj_BtnSureOff = RefOf(sureOff);
    MakeButton(world, "BtnClose", panel, {0, -320}, {400, 110}, {0, 0, 0, 0}, "LATER", 54,
               Call(popup, &Popup_Rate::BtnClose));
    return root.gameObject();
}

engine::GameObject& BuildPopupOffer(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_Offer");
    Popup_Offer& popup = root.gameObject().AddComponent<Popup_Offer>();
    popup.idPopup = PopupUI::Popup_Offer;
    popup.isCloseByEscape = true;
    engine::Transform& top = root.transform();
    MakeBackdrop(world, top, 0.8f);
    engine::Transform& panel = MakePanel(world, top, {0, 40}, {940, 1260});
    MakeLabel(world, "Title", panel, "VIP OFFER", {0, 520}, {900, 140}, 110, kGold, true);
    MakeLabel(world, "Subtitle", panel, "A season champion's hair, yours for good", {0, 410},
              {880, 80}, 44, {0.85f, 0.87f, 0.95f, 1});
    engine::Image& frame =
        ui::CreateImage(world, "SkinFrame", panel, {0, 140}, {420, 420}, {1, 1, 1, 0.15f});
    frame.raycastTarget = false;
    engine::Image& skin = ui::CreateImage(world, "Skin", frame.transform(), {0, 0}, {380, 380});
    skin.raycastTarget = false;
    popup.img_Skin = engine::Ref<engine::Image>(skin);
    popup.txt_SkinName =
        MakeLabel(world, "SkinName", panel, "", {0, -120}, {860, 90}, 60, kWhite, true);
    engine::Image& coin = ui::CreateImage(world, "Coin", panel, {-90, -220}, {70, 70}, kGold);
    coin.raycastTarget = false;
    MakeLabel(world, "Mark", coin.transform(), "$", {0, 0}, {70, 70}, 50, {0.55f, 0.35f, 0.05f, 1},
              true);
    popup.txt_Cost = MakeLabel(world, "Cost", panel, "0", {40, -220}, {220, 80}, 56, kGold, true);

    engine::Button& video = MakeButton(world, "BtnVideoAds", panel, {0, -380}, {660, 170}, kGreen,
                                       "UNLOCK", 80, Call(popup, &Popup_Offer::BtnVideoAds_Unlock));
    engine::Image& badge =
        ui::CreateImage(world, "AdBadge", video.transform(), {290, 75}, {104, 60}, kGold);
    badge.raycastTarget = false;
    MakeLabel(world, "Label", badge.transform(), "AD", {0, 0}, {104, 60}, 40,
              {0.15f, 0.1f, 0.05f, 1}, true);
    popup.obj_BtnVideoAds = RefOf(video);
    popup.img_BtnVideoAds = engine::Ref<engine::Image>(*video.GetComponent<engine::Image>());

    engine::Button& loseIt =
        MakeButton(world, "BtnLoseIt", panel, {0, -540}, {440, 110}, {0, 0, 0, 0}, "NO, THANKS", 54,
                   Call(popup, &Popup_Offer::BtnClose));
    popup.obj_BtnLoseIt = RefOf(loseIt);
    return root.gameObject();
}

void RegisterSettingsPopups(engine::Engine& engine) {
    engine.templates().Register("Popup_Settings", BuildPopupSettings);
    engine.templates().Register("Popup_Rate", BuildPopupRate);
    engine.templates().Register("Popup_Offer", BuildPopupOffer);
}

}  // namespace game
