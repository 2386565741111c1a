/*
 * Builds the settings, rating and offer popups in code and registers the builders as named
 * templates. Each builder makes a root, adds the popup's component to it, then lays out a
 * backdrop, a panel and the controls. Links run both ways: the component gets references to the
 * parts it works with, while the controls get handlers that call back into the component through
 * weak references. The component must therefore exist before any control is wired to it. Positions
 * are relative to the parent element, so moving a panel moves its contents. Texts such as the
 * offer's cost hold only placeholders here.
 */
#include "shell/settings/register_settings.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/svg_icon.h"
#include "platform/ui/text.h"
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

// Popup fields such as obj_Vibration_On hold the game object rather than its Image or Button, so a
// part can be switched together with the label under it. This gets that object from whichever
// component a factory returned.
engine::Ref<engine::GameObject> RefOf(engine::Behaviour& part) {
    return engine::Ref<engine::GameObject>(part.gameObject());
}

// A settings row's icon and caption. The caption starts a little right of the icon (centred in
// a fixed box, the longer "Vibration" ran into its icon).
void RowCaption(engine::World& world, engine::Transform& panel, std::string name,
                const char* caption, const char* icon, float y) {
    MakeIcon(world, panel, icon, {-395, y}, 72);
    engine::Text& label = MakeLabel(world, panel,
                                    {.name = std::move(name),
                                     .text = caption,
                                     .at = {-185, y},
                                     .size = {300, 90},
                                     .fontSize = 56,
                                     .color = palette::kWhite,
                                     .bold = true});
    // Left alignment starts the text at the box's left edge whatever its length. The box is 300
    // wide around x -185, so that edge is at -335; the 72-wide icon around -395 ends at -359,
    // which leaves a gap of 24.
    label.alignment = engine::TextAlign::MiddleLeft;
}

// A 0..100 whole-number slider whose changes call `changed`.
engine::Slider& MakeVolume(engine::World& world, engine::Transform& panel, const char* name,
                           const char* caption, const char* icon, float y,
                           std::function<void()> changed) {
    // The caption gets a name of its own, such as "SliderMusicLabel", because the slider takes the
    // plain name and a search by name stops at the first match.
    RowCaption(world, panel, std::string(name) + "Label", caption, icon, y);
    engine::Slider& slider = ui::CreateSlider(world, name, panel, {140, y}, {460, 60});
    // A rounded track, a rounded fill and a round knob.
    if (auto* track = slider.GetComponent<engine::Image>()) {
        // Half of the slider's height of 60, which rounds the ends into full semicircles. If the
        // height changes, this has to change with it.
        track->box.radius = 30;
    }
    // Fill and handle get the same styling, except that only the handle casts a shadow. A missing
    // rectangle, or one without an Image, is skipped and the slider still works.
    for (engine::RectTransform* part : {slider.fillRect.Get(), slider.handleRect.Get()}) {
        if (part == nullptr) continue;
        if (auto* image = part->GetComponent<engine::Image>()) {
            image->box.radius = 40;
            image->box.gradient = 0.2f;
            if (part == slider.handleRect.Get()) image->box.shadow = 8;
        }
    }
    // Range and rounding are set before the listener is attached, so nothing they change can call
    // `changed` during construction. At this point the popup's own slider field is still empty,
    // since it is assigned only after this function returns.
    slider.SetRange(0, 100);
    slider.SetWholeNumbers(true);
    // The listener drops the new value because `changed` takes no argument; the popup operation
    // behind it has to get the volume in another way, for which the popup keeps a reference to the
    // slider.
    slider.onValueChanged.AddListener([changed = std::move(changed)](float) { changed(); });
    return slider;
}

// A numeric field with step buttons: the field's text moves by `step`, clamped to [lo, hi].
engine::Text& MakeNumberField(engine::World& world, engine::Transform& parent, const char* name,
                              Vec2 at, int step, int lo, int hi) {
    // The box is only the dark background. The returned Text is its child, and that text is the
    // field's sole storage: the buttons parse it, change the number and write it back, so there is
    // no separate value to keep in step.
    engine::Image& box =
        ui::CreateImage(world, name, parent, at, {220, 90}, {0.08f, 0.09f, 0.15f, 1});
    engine::Text& field = MakeLabel(world, box.transform(),
                                    {.name = "Text",
                                     .text = "0",
                                     .at = {0, 0},
                                     .size = {210, 90},
                                     .fontSize = 48,
                                     .color = palette::kWhite,
                                     .bold = true});
    const engine::Ref<engine::Text> ref(field);
    // Takes a direction, -1 or 1, and returns the click handler for it, so both buttons share one
    // body. The handler captures copies and a weak reference, because it outlives this function
    // and may outlive the text.
    auto stepper = [ref, step, lo, hi](int sign) {
        return [ref, step, lo, hi, sign] {
            engine::Text* text = ref.Get();
            if (text == nullptr) return;
            int value = 0;
            // Text that is not a whole number counts as the lower bound, and the step is still
            // applied. In a field with range 1 to 19 and step 1, unreadable text becomes 2 on
            // plus; on minus it becomes 0, which is clamped back to 1.
            if (!ParseInt(text->text, value)) value = lo;
            // The sum is made in long long, since a parsed value near the top of int plus a step
            // of 1000 would overflow before the clamp could act. The clamp also pulls in a parsed
            // value that was outside the range to begin with.
            const long long next = static_cast<long long>(value) + sign * step;
            text->SetText(std::to_string(std::clamp<long long>(next, lo, hi)));
        };
    };
    // The buttons are siblings of the box, placed from the same centre. The box reaches 110 to
    // each side and an 80-wide button at 160 begins at 120, so 10 units stay free between them.
    MakeButton(world, parent,
               {.name = "Minus",
                .caption = "-",
                .at = at + Vec2{-160, 0},
                .size = {80, 80},
                .color = palette::kGrey,
                .fontSize = 56,
                .onClick = stepper(-1)});
    MakeButton(world, parent,
               {.name = "Plus",
                .caption = "+",
                .at = at + Vec2{160, 0},
                .size = {80, 80},
                .color = palette::kGrey,
                .fontSize = 56,
                .onClick = stepper(1)});
    return field;
}

// Fills in the popup's cheat fields as it builds the rows, and wires each action button to the
// popup operation that reads them. The popup component must already be on the root, because Call
// and the toggle listener take references to it.
void BuildCheatPanel(engine::World& world, engine::Transform& top, Popup_Settings& popup) {
    // The block hangs from the root, not from the settings panel. Centred at y -640 and 560 high,
    // it covers -920 to -360. The panel above ends at 220 - 430 = -210 and the replay button
    // covers -345 to -235, so a taller block or a lower panel would make them collide.
    engine::RectTransform& cheat = ui::CreateElement(world, "Cheat", top, {0, -640}, {980, 560});
    engine::Image& back = ui::CreateImage(world, "CheatBack", cheat.transform(), {0, 0}, {980, 560},
                                          {0.25f, 0.08f, 0.10f, 0.95f});
    // The backing is decoration and must not take taps.
    back.raycastTarget = false;
    engine::Transform& c = cheat.transform();
    // All the cheat controls are children of this element, so this one reference is enough to
    // switch the whole block. A new cheat control should be parented to `c` as well, or it would
    // stay behind when the block is hidden.
    popup.obj_Cheat = engine::Ref<engine::GameObject>(cheat.gameObject());
    MakeLabel(world, c,
              {.name = "CheatTitle",
               .text = "CHEATS",
               .at = {0, 230},
               .size = {900, 70},
               .fontSize = 48,
               .color = palette::kGold,
               .bold = true});

    MakeLabel(world, c,
              {.name = "SeasonLabel",
               .text = "Season",
               .at = {-360, 140},
               .size = {220, 80},
               .fontSize = 44});
    // The field starts at "0", below its range, so the first press of either button gives 1: plus
    // makes 1 directly and minus makes -1, which is clamped. The upper bound 19 equals
    // kMaxSeasonIndex + 1 but is written out, so a change to that constant does not reach it.
    popup.inputField_Season = MakeNumberField(world, c, "InputSeason", {-20, 140}, 1, 1, 19);
    MakeButton(world, c,
               {.name = "BtnCheatSeason",
                .caption = "SET",
                .at = {340, 140},
                .size = {220, 90},
                .color = palette::kOrange,
                .fontSize = 44,
                .onClick = Call(popup, &Popup_Settings::CheatSeason)});

    MakeLabel(world, c,
              {.name = "LevelLabel",
               .text = "Level",
               .at = {-360, 30},
               .size = {220, 80},
               .fontSize = 44});
    engine::Image& box =
        ui::CreateImage(world, "DropdownLevel", c, {-20, 30}, {220, 90}, {0.08f, 0.09f, 0.15f, 1});
    // The dropdown component sits on the box's own object. Its options are not filled in here, and
    // the caption reads "-" until something selects an entry.
    LevelDropdown& dropdown = box.gameObject().AddComponent<LevelDropdown>();
    dropdown.txt_Caption = MakeLabel(world, box.transform(),
                                     {.name = "Caption",
                                      .text = "-",
                                      .at = {0, 0},
                                      .size = {210, 90},
                                      .fontSize = 30,
                                      .color = palette::kWhite,
                                      .bold = true});
    popup.dropdown_Level = engine::Ref<LevelDropdown>(dropdown);
    // The arrow handlers are bound to the dropdown itself, not to the popup, and check that it
    // still exists. They do no range check: Previous at value 0 asks for index -1 and leaves the
    // clamping to Select. Nothing is applied until SET calls CheatLevel.
    const engine::Ref<LevelDropdown> levels(dropdown);
    MakeButton(world, c,
               {.name = "Prev",
                .caption = "<",
                .at = {-180, 30},
                .size = {80, 80},
                .color = palette::kGrey,
                .fontSize = 56,
                .onClick = [levels] {
                    if (levels) levels->Previous();
                }});
    MakeButton(world, c,
               {.name = "Next",
                .caption = ">",
                .at = {140, 30},
                .size = {80, 80},
                .color = palette::kGrey,
                .fontSize = 56,
                .onClick = [levels] {
                    if (levels) levels->Next();
                }});
    MakeButton(world, c,
               {.name = "BtnCheatLevel",
                .caption = "SET",
                .at = {340, 30},
                .size = {220, 90},
                .color = palette::kOrange,
                .fontSize = 44,
                .onClick = Call(popup, &Popup_Settings::CheatLevel)});

    MakeLabel(world, c,
              {.name = "MoneyLabel",
               .text = "Gold",
               .at = {-360, -80},
               .size = {220, 80},
               .fontSize = 44});
    // From "0", ninety-nine presses of plus give 99000; the next would give 100000 and is clamped
    // to 99999. Minus then leads to 98999, so after touching the upper bound the values are no
    // longer round thousands.
    popup.inputField_Money =
        MakeNumberField(world, c, "InputMoney", {-20, -80}, 1000, 0, Popup_Settings::kMaxCheatGold);
    MakeButton(world, c,
               {.name = "BtnCheatMoney",
                .caption = "ADD",
                .at = {340, -80},
                .size = {220, 90},
                .color = palette::kOrange,
                .fontSize = 44,
                .onClick = Call(popup, &Popup_Settings::CheatMoney)});

    MakeButton(world, c,
               {.name = "BtnCheatSkins",
                .caption = "ALL SKINS",
                .at = {-220, -200},
                .size = {400, 100},
                .color = palette::kTeal,
                .fontSize = 44,
                .onClick = Call(popup, &Popup_Settings::CheatUnlockAllSkins)});
    MakeLabel(world, c,
              {.name = "HideLabel",
               .text = "Hide UI",
               .at = {120, -200},
               .size = {200, 80},
               .fontSize = 44});
    // The object and field names say "AllSkins", but this toggle is tied to CheatHideUI and stands
    // beside the "Hide UI" label. Unlocking the skins belongs to the separate BtnCheatSkins
    // button.
    engine::Toggle& toggle = ui::CreateToggle(world, "ToggleAllSkins", c, {300, -200}, {80, 80});
    popup.toggle_AllSkins = engine::Ref<engine::Toggle>(toggle);
    // The toggle shows the hide-interface state; tapping it flips that state.
    const engine::Ref<Popup_Settings> self(popup);
    // Call is not used here because it makes a handler without parameters, while this event passes
    // a bool. The bool is ignored, so CheatHideUI learns nothing from the event about which way
    // the toggle went.
    toggle.onValueChanged.AddListener([self](bool) {
        if (self) self->CheatHideUI();
    });
}

}  // namespace

engine::GameObject& BuildPopupSettings(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_Settings");
    // Added before the controls, since each Call below needs the component to bind to.
    Popup_Settings& popup = root.gameObject().AddComponent<Popup_Settings>();
    popup.idPopup = PopupUI::Popup_Settings;
    popup.isCloseByEscape = true;
    engine::Transform& top = root.transform();
    MakeBackdrop(world, top, 0.75f);
    engine::Transform& panel = MakePanel(world, top, {0, 220}, {900, 860});
    MakeLabel(world, panel,
              {.name = "Title",
               .text = "SETTINGS",
               .at = {0, 330},
               .size = {860, 130},
               .fontSize = 96,
               .color = palette::kWhite,
               .bold = true});

    // The three rows stand 140 apart, at y 160, 20 and -120. A further row at the same spacing
    // would land at -260 and run into the close button, which covers -375 to -245.
    popup.slider_Music =
        engine::Ref<engine::Slider>(MakeVolume(world, panel, "SliderMusic", "Music", "music_on",
                                               160, Call(popup, &Popup_Settings::BtnReloadMusic)));
    popup.slider_Sound =
        engine::Ref<engine::Slider>(MakeVolume(world, panel, "SliderSound", "Sound", "sound_on", 20,
                                               Call(popup, &Popup_Settings::BtnReloadSound)));

    RowCaption(world, panel, "VibrationLabel", "Vibration", "vibration", -120);
    // The button itself is fully transparent and has no caption; it only takes the tap. What the
    // player sees is one of the two images below, which have the same size and position as the
    // button.
    engine::Button& vibration = MakeButton(world, panel,
                                           {.name = "BtnVibration",
                                            .caption = "",
                                            .at = {140, -120},
                                            .size = {300, 110},
                                            .color = {0, 0, 0, 0},
                                            .fontSize = 0,
                                            .onClick = Call(popup, &Popup_Settings::BtnVibration)});
    engine::Image& on = ui::CreateImage(world, "VibrationOn", vibration.transform(), {0, 0},
                                        {300, 110}, palette::kGreen);
    // Neither face may take the tap, or it would cover the button beneath it.
    on.raycastTarget = false;
    StyleButton(on, ButtonStyle::Secondary);
    MakeLabel(world, on.transform(),
              {.name = "Label",
               .text = "ON",
               .at = {0, 0},
               .size = {280, 100},
               .fontSize = 60,
               .color = palette::kWhite,
               .bold = true});
    engine::Image& off = ui::CreateImage(world, "VibrationOff", vibration.transform(), {0, 0},
                                         {300, 110}, palette::kGrey);
    off.raycastTarget = false;
    StyleButton(off, ButtonStyle::Secondary);
    MakeLabel(world, off.transform(),
              {.name = "Label",
               .text = "OFF",
               .at = {0, 0},
               .size = {280, 100},
               .fontSize = 60,
               .color = palette::kWhite,
               .bold = true});
    // Both faces are left as created, one over the other. The popup needs these two references to
    // show the one that matches the setting, so a popup placed without that step has both switched
    // on.
    popup.obj_Vibration_On = RefOf(on);
    popup.obj_Vibration_Off = RefOf(off);

    MakeButton(world, panel,
               {.name = "BtnClose",
                .caption = "CLOSE",
                .at = {0, -310},
                .size = {440, 130},
                .color = palette::kPink,
                .fontSize = 64,
                .onClick = Call(popup, &Popup_Settings::BtnClose)});
    // The debug tools, under the panel (shown only while they are on).
    engine::Button& saveReplay =
        MakeButton(world, top,
                   {.name = "BtnSaveReplay",
                    .caption = "Save last game replay",
                    .at = {0, -290},
                    .size = {680, 110},
                    .color = palette::kTeal,
                    .fontSize = 44,
                    .onClick = Call(popup, &Popup_Settings::BtnSaveReplay)});
    // Kept so that the popup can show the button only while the debug tools are on; this builder
    // does not look at that state.
    popup.obj_SaveReplay = RefOf(saveReplay);
    // What the button did, on a dark strip of its own under it (hidden until pressed).
    engine::Image& notice = ui::CreateImage(world, "ReplayNotice", saveReplay.transform(),
                                            {0, -120}, {1000, 120}, {0.05f, 0.05f, 0.10f, 0.92f});
    notice.raycastTarget = false;
    StylePanel(notice);
    // The strip and its text are kept separately, one to show or hide and the other to write to.
    // The strip is a child of the button, so its y of -120 counts from the button's centre and
    // lands at -290 - 120 = -410 in the root.
    popup.obj_ReplayNotice = RefOf(notice);
    popup.txt_ReplayNotice = MakeLabel(world, notice.transform(),
                                       {.name = "Text",
                                        .text = "",
                                        .at = {0, 0},
                                        .size = {980, 110},
                                        .fontSize = 32,
                                        .color = palette::kWhite,
                                        .bold = true});
    // Runs without checking the kind of build, so the popup's cheat references are set wherever
    // this template is used.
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
    MakeLabel(world, panel,
              {.name = "Title",
               .text = "ENJOYING THE GAME?",
               .at = {0, 330},
               .size = {900, 110},
               .fontSize = 72,
               .color = palette::kWhite,
               .bold = true});
    MakeLabel(world, panel,
              {.name = "Hint",
               .text = "Tap a star to rate us",
               .at = {0, 220},
               .size = {860, 80},
               .fontSize = 48,
               .color = {0.85f, 0.87f, 0.95f, 1}});

    const engine::Ref<Popup_Rate> self(popup);
    for (int i = 0; i < Popup_Rate::kStars; ++i) {
        // The row is centred on index 2: star 0 lands at x -340, star 2 at 0 and star 4 at 340. It
        // is symmetric only for five stars, so a change to kStars needs a new offset here. A step
        // of 170 leaves 20 between stars 150 wide.
        const Vec2 at{static_cast<float>(i - 2) * 170.0f, 50};
        // No handler is passed yet, because the handler needs the Card_Star, which can only be
        // added once the button's object exists. It is attached further down.
        engine::Button& button = MakeButton(world, panel,
                                            {.name = "Star" + std::to_string(i),
                                             .caption = "",
                                             .at = at,
                                             .size = {150, 150},
                                             .color = palette::kDim,
                                             .fontSize = 0,
                                             .onClick = nullptr});
        Card_Star& card = button.gameObject().AddComponent<Card_Star>();
        // The zero-based index from the left, which is also the card's place in listStar because
        // the cards are appended in loop order.
        card.idCard = i;
        engine::Image& lit = ui::CreateImage(world, "StarOn", button.transform(), {0, 0},
                                             {150, 150}, palette::kGold);
        lit.raycastTarget = false;
        // The mark is a child of the button, not of the lit image, so it remains when obj_StarOn
        // is switched off and only the gold square behind it goes.
        MakeLabel(world, button.transform(),
                  {.name = "Mark",
                   .text = "*",
                   .at = {0, -20},
                   .size = {150, 150},
                   .fontSize = 150,
                   .color = {0.15f, 0.1f, 0.05f, 1},
                   .bold = true});
        card.obj_StarOn = RefOf(lit);
        const engine::Ref<Card_Star> star(card);
        // BtnStar needs to know which star was tapped, and Call binds only operations without
        // arguments, so the card is captured here. Both references are weak and both are checked
        // before use.
        button.onClick.AddListener([self, star] {
            if (self && star) self->BtnStar(*star);
        });
        popup.listStar.push_back(star);
    }

    engine::Button& sure = MakeButton(world, panel,
                                      {.name = "BtnSure",
                                       .caption = "RATE",
                                       .at = {0, -150},
                                       .size = {520, 140},
                                       .color = palette::kGreen,
                                       .fontSize = 68,
                                       .onClick = Call(popup, &Popup_Rate::BtnOk)});
    popup.obj_BtnSureOn = RefOf(sure);
    // A plain image with the look of a disabled button, at the same place and size as BtnSure but
    // with no handler. The popup gets references to both so it can swap them; neither is hidden
    // here.
    engine::Image& sureOff =
        ui::CreateImage(world, "BtnSureOff", panel, {0, -150}, {520, 140}, palette::kGrey);
    MakeLabel(world, sureOff.transform(),
              {.name = "Label",
               .text = "RATE",
               .at = {0, 0},
               .size = {500, 130},
               .fontSize = 68,
               .color = {0.75f, 0.75f, 0.8f, 1},
               .bold = true});
    popup.obj_BtnSureOff = RefOf(sureOff);
    MakeButton(world, panel,
               {.name = "BtnClose",
                .caption = "LATER",
                .at = {0, -320},
                .size = {400, 110},
                .color = {0, 0, 0, 0},
                .fontSize = 54,
                .onClick = Call(popup, &Popup_Rate::BtnClose)});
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
    MakeLabel(world, panel,
              {.name = "Title",
               .text = "VIP OFFER",
               .at = {0, 520},
               .size = {900, 140},
               .fontSize = 110,
               .color = palette::kGold,
               .bold = true});
    MakeLabel(world, panel,
              {.name = "Subtitle",
               .text = "A season champion's hair, yours for good",
               .at = {0, 410},
               .size = {880, 80},
               .fontSize = 44,
               .color = {0.85f, 0.87f, 0.95f, 1}});
    engine::Image& frame =
        ui::CreateImage(world, "SkinFrame", panel, {0, 140}, {420, 420}, {1, 1, 1, 0.15f});
    frame.raycastTarget = false;
    // The picture is 380 wide inside a 420 frame, which leaves a border of 20 on each side. No
    // sprite is given here; the popup reaches the image through img_Skin.
    engine::Image& skin = ui::CreateImage(world, "Skin", frame.transform(), {0, 0}, {380, 380});
    skin.raycastTarget = false;
    popup.img_Skin = engine::Ref<engine::Image>(skin);
    popup.txt_SkinName = MakeLabel(world, panel,
                                   {.name = "SkinName",
                                    .text = "",
                                    .at = {0, -120},
                                    .size = {860, 90},
                                    .fontSize = 60,
                                    .color = palette::kWhite,
                                    .bold = true});
    engine::Image& coin =
        ui::CreateImage(world, "Coin", panel, {-90, -220}, {70, 70}, palette::kGold);
    coin.raycastTarget = false;
    MakeLabel(world, coin.transform(),
              {.name = "Mark",
               .text = "$",
               .at = {0, 0},
               .size = {70, 70},
               .fontSize = 50,
               .color = {0.55f, 0.35f, 0.05f, 1},
               .bold = true});
    popup.txt_Cost = MakeLabel(world, panel,
                               {.name = "Cost",
                                .text = "0",
                                .at = {40, -220},
                                .size = {220, 80},
                                .fontSize = 56,
                                .color = palette::kGold,
                                .bold = true});

    engine::Button& video = MakeButton(world, panel,
                                       {.name = "BtnVideoAds",
                                        .caption = "UNLOCK",
                                        .at = {0, -380},
                                        .size = {660, 170},
                                        .color = palette::kGreen,
                                        .fontSize = 80,
                                        .onClick = Call(popup, &Popup_Offer::BtnVideoAds_Unlock)});
    // Centred at (290, 75), the badge spans x 238 to 342 and y 45 to 105, while the button ends at
    // 330 and 85. It therefore sticks out 12 to the right and 20 above, as a corner tag. Being a
    // child of the button, it moves along with it.
    engine::Image& badge =
        ui::CreateImage(world, "AdBadge", video.transform(), {290, 75}, {104, 60}, palette::kGold);
    badge.raycastTarget = false;
    MakeLabel(world, badge.transform(),
              {.name = "Label",
               .text = "AD",
               .at = {0, 0},
               .size = {104, 60},
               .fontSize = 40,
               .color = {0.15f, 0.1f, 0.05f, 1},
               .bold = true});
    popup.obj_BtnVideoAds = RefOf(video);
    // The reference is dereferenced without a check, so this relies on MakeButton putting an Image
    // on the button's own object.
    popup.img_BtnVideoAds = engine::Ref<engine::Image>(*video.GetComponent<engine::Image>());

    engine::Button& loseIt = MakeButton(world, panel,
                                        {.name = "BtnLoseIt",
                                         .caption = "NO, THANKS",
                                         .at = {0, -540},
                                         .size = {440, 110},
                                         .color = {0, 0, 0, 0},
                                         .fontSize = 54,
                                         .onClick = Call(popup, &Popup_Offer::BtnClose)});
    popup.obj_BtnLoseIt = RefOf(loseIt);
    return root.gameObject();
}

// Passes the builder functions, not finished popups. The strings are lookup keys and match the
// root names used in the builders; renaming one means changing both, along with whatever looks the
// template up.
void RegisterSettingsPopups(engine::Engine& engine) {
    engine.templates().Register("Popup_Settings", BuildPopupSettings);
    engine.templates().Register("Popup_Rate", BuildPopupRate);
    engine.templates().Register("Popup_Offer", BuildPopupOffer);
}

}  // namespace game
