/*
 * Registers the home scene and lays out its screen in code rather than from a stored layout.
 * RegisterHomeScene only stores builders; when the scene is built, the navigator comes first, then
 * BuildHomeForm creates the form and hangs the widgets on it. Widgets that may change later are
 * handed to the form through its reference fields, and buttons are bound to its methods. The
 * finished form goes to BuildHomeStage last, together with the coin template.
 */
#include "shell/home/register_home.h"
#include "common/ui_helpers.h"

#include "platform/core/game_object.h"
#include "platform/ui/svg_icon.h"
#include "platform/ui/ui_factory.h"
#include "shell/home/form_home.h"
#include "shell/home/home_stage.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

// Half-transparent black, shared by the gold balance and the settings button.
const Vec4 kShade{0.0f, 0.0f, 0.0f, 0.5f};
// Centre height of the bottom buttons: the tallest (180) clears the banner strip.
constexpr float kBottomRow = kBannerHeight + 120.0f;

// Places an element relative to a corner or edge of the screen.
void Anchor(engine::Behaviour& part, Vec2 anchor, Vec2 position, Vec2 size) {
    // With both anchors on one point the element does not stretch with its parent, so sizeDelta is
    // its real size and anchoredPosition is the offset from that point.
    engine::RectTransform& rect = RectOf(part);
    rect.SetAnchors(anchor, anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

// The form component has to exist before the first button, because each onClick is bound to it.
// `coin` is not used for the form itself, only passed on to the stage.
void BuildHomeForm(engine::World& world, SceneUi& scene, const engine::Template& coin) {
    engine::RectTransform& root = ui::CreateElement(world, "Form_Home", scene.formCanvas);
    root.Stretch();
    Form_Home& form = root.gameObject().AddComponent<Form_Home>();
    form.idForm = FormUI::Form_Home_reskin_2;
    // Both navigator slots refer to this one form: it is the home form and also the form that is
    // open at the start.
    scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
    scene.navigator.form_Home = scene.navigator.formCurrent;
    const engine::Ref<Form_Home> self(form);
    engine::Transform& t = root.transform();
    // Anchors are fractions of the parent with y pointing up, so offsets from the top edge are
    // negative and offsets from the bottom edge are positive.
    const Vec2 top{0.5f, 1.0f}, topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f}, bottom{0.5f, 0.0f};

    // Gold balance, top left.
    engine::Image& goldBack = ui::CreateImage(world, "obj_Gold", t, {0, 0}, {330, 100}, kShade);
    // The plate is decoration, so it must not catch touches.
    goldBack.raycastTarget = false;
    // Replaces the centred placeholder position given to CreateImage.
    Anchor(goldBack, topLeft, {205, -90}, {330, 100});
    form.obj_Gold = engine::Ref<engine::GameObject>(goldBack.gameObject());
    // Half the height of 100, which turns the short sides into half circles.
    goldBack.box.radius = 50;
    goldBack.box.gradient = 0.2f;
    // The icon covers x from -162 to -78 and the label beside it starts at 40 - 115 = -75, so the
    // two do not overlap. A larger icon needs the label moved or narrowed.
    MakeIcon(world, goldBack.transform(), "coin", {-120, 0}, 84);
    engine::Text& gold = MakeLabel(world, goldBack.transform(),
                                   {.name = "txt_Gold",
                                    .text = "0",
                                    .at = {40, 0},
                                    .size = {230, 90},
                                    .fontSize = 60,
                                    .bold = true,
                                    .anchor = {0.5f, 0.5f}});
    form.txt_Gold = engine::Ref<engine::Text>(gold);

    // Hangs on the form directly, not on one of the two groups below, so switching a group off
    // leaves the settings button in place.
    MakeButton(world, t,
               {.name = "Btn_Settings",
                .caption = "SETTINGS",
                .at = {-175, -90},
                .size = {300, 100},
                .color = kShade,
                .fontSize = 32,
                .onClick = CallOn(form, &Form_Home::Btn_Settings),
                .anchor = topRight,
                .icon = "gear"});

    // Day and level counters, top centre.
    engine::RectTransform& heading = ui::CreateElement(world, "Heading", t);
    // The group draws nothing, but it must fill the form: its children are anchored to its top
    // edge, which is the form's top edge only while it is stretched.
    heading.Stretch();
    form.obj_Heading = engine::Ref<engine::GameObject>(heading.gameObject());
    engine::RectTransform& buttons = ui::CreateElement(world, "BottomButtons", t);
    buttons.Stretch();
    // One reference switches the whole group: skins, levels and play, and also the piggy balance
    // with its gauge.
    form.obj_BottomButtons = engine::Ref<engine::GameObject>(buttons.gameObject());
    engine::Transform& h = heading.transform();
    engine::Transform& b = buttons.transform();
    // Fixed text, so the form keeps no reference to it; the changing part is the separate label
    // below.
    MakeLabel(world, h,
              {.name = "txt_DayCaption",
               .text = "DAY ",
               .at = {0, -225},
               .size = {400, 80},
               .fontSize = 56,
               .bold = true,
               .anchor = top});
    engine::Text& day = MakeLabel(world, h,
                                  {.name = "txt_Day",
                                   .text = "1/1",
                                   .at = {0, -330},
                                   .size = {600, 140},
                                   .fontSize = 120,
                                   .bold = true,
                                   .anchor = top});
    day.color = palette::kPink;
    form.txt_Day = engine::Ref<engine::Text>(day);
    engine::Text& level = MakeLabel(world, h,
                                    {.name = "txt_Level",
                                     .text = "Level 1",
                                     .at = {0, -440},
                                     .size = {600, 90},
                                     .fontSize = 64,
                                     .bold = true,
                                     .anchor = top});
    form.txt_Level = engine::Ref<engine::Text>(level);
    engine::Text& season = MakeLabel(world, h,
                                     {.name = "txt_Season",
                                      .text = "",
                                      .at = {0, -525},
                                      .size = {600, 80},
                                      .fontSize = 52,
                                      .bold = true,
                                      .anchor = top});
    season.color = palette::kGold;
    // Starts empty and switched off. The rows above have fixed offsets, so nothing moves when it
    // is shown; its top edge, -525 + 40 = -485, meets the bottom edge of the level row, -440 - 45.
    season.gameObject().SetActive(false);
    form.txt_Season = engine::Ref<engine::Text>(season);

    // The piggy-bank balance under the jar, right of centre.
    engine::Image& piggyBack =
        ui::CreateImage(world, "PiggyBank", b, {0, 0}, {300, 90}, {0.93f, 0.16f, 0.45f, 0.85f});
    piggyBack.raycastTarget = false;
    piggyBack.box.radius = 40;
    piggyBack.box.gradient = 0.25f;
    piggyBack.box.shadow = 10;
    // This size wins over the 300 by 90 given at creation. At 80 high, the radius of 40 gives
    // fully round ends.
    Anchor(piggyBack, {0.5f, 0.5f}, {300, -490}, {260, 80});
    MakeIcon(world, piggyBack.transform(), "piggy", {-100, 4}, 76);
    engine::Text& piggy = MakeLabel(world, piggyBack.transform(),
                                    {.name = "txt_PiggyBank",
                                     .text = "0$",
                                     .at = {30, 0},
                                     .size = {200, 80},
                                     .fontSize = 52,
                                     .bold = true,
                                     .anchor = {0.5f, 0.5f}});
    form.txt_PiggyBank = engine::Ref<engine::Text>(piggy);

    // The jar's gauge above the balance: a bar that fills and a dial whose needle turns.
    engine::Image& track =
        ui::CreateImage(world, "PiggyGauge", b, {0, 0}, {200, 26}, {0, 0, 0, 0.55f});
    track.raycastTarget = false;
    // The bar's lower edge is at -433 and the balance plate's upper edge at -450, which leaves 17
    // units between them. The dial sticks out to the left, so the bar's centre lies 30 to the
    // right of the plate's to keep the pair roughly centred over it.
    Anchor(track, {0.5f, 0.5f}, {330, -420}, {200, 26});
    engine::Image& fill =
        ui::CreateImage(world, "Fill", track.transform(), {0, 0}, {200, 26}, palette::kGold);
    fill.raycastTarget = false;
    // A filled image keeps its full rectangle and draws only the fillAmount share of it: 0.5 would
    // show 100 of the 200 units. It starts at 0, an empty bar.
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    engine::Image& dial =
        ui::CreateImage(world, "Dial", track.transform(), {-135, 0}, {56, 56}, palette::kPink);
    dial.raycastTarget = false;
    engine::Image& needle =
        ui::CreateImage(world, "Needle", dial.transform(), {0, 0}, {8, 26}, palette::kWhite);
    needle.raycastTarget = false;
    // Puts the needle's foot on the dial's centre and makes it turn about that foot. Its 26 units
    // stay within the dial's half width of 28; with a central pivot it would spin about its own
    // middle.
    RectOf(needle).pivot = {0.5f, 0.0f};
    // The gauge sits on the track and reaches its parts by reference: imgFill for the bar, and the
    // handle component for the needle it sits on. Dial and bar are children of the track, so they
    // are hidden along with it.
    MySlider& gauge = track.gameObject().AddComponent<MySlider>();
    gauge.imgFill = engine::Ref<engine::Image>(fill);
    SliderHandlePiggy& handle = needle.gameObject().AddComponent<SliderHandlePiggy>();
    handle.handle_ = engine::Ref<engine::GameObject>(needle.gameObject());
    gauge.handle = engine::Ref<BaseSliderHandle>(handle);
    form.piggyGauge = engine::Ref<MySlider>(gauge);

    // Buttons, bottom.
    engine::Button& skin = MakeButton(world, b,
                                      {.name = "Btn_Skin",
                                       .caption = "SKINS",
                                       .at = {-405, kBottomRow},
                                       .size = {230, 150},
                                       .color = palette::kTeal,
                                       .fontSize = 36,
                                       .onClick = CallOn(form, &Form_Home::Btn_Skin),
                                       .anchor = bottom,
                                       .icon = "shirt"});
    form.obj_BtnSkin = engine::Ref<engine::GameObject>(skin.gameObject());
    // Mirrors the skins button: it covers x from 290 to 520, leaving 20 units to the play button's
    // edge at 270.
    MakeButton(world, b,
               {.name = "Btn_Levels",
                .caption = "LEVELS",
                .at = {405, kBottomRow},
                .size = {230, 150},
                .color = palette::kTeal,
                .fontSize = 36,
                .onClick = CallOn(form, &Form_Home::Btn_Levels),
                .anchor = bottom,
                .icon = "map"});
    engine::Button& offer = MakeButton(world, t,
                                       {.name = "Btn_Offer",
                                        .caption = "OFFER",
                                        .at = {165, -260},
                                        .size = {290, 120},
                                        .color = palette::kGold,
                                        .fontSize = 34,
                                        .onClick = CallOn(form, &Form_Home::Btn_Offer),
                                        .anchor = topLeft,
                                        .icon = "gift"});
    // The caption is a child made by MakeButton, so it has to be looked up. Without one, txt_Offer
    // stays empty and the button is still set up.
    if (auto* caption = offer.gameObject().GetComponentInChildren<engine::Text>(true)) {
        // Dark brown, to stay readable on the gold button.
        caption->color = {0.25f, 0.12f, 0.0f, 1.0f};
        form.txt_Offer = engine::Ref<engine::Text>(caption);
    }
    form.obj_BtnOffer = engine::Ref<engine::GameObject>(offer.gameObject());
    // Hidden at first; the form holds the reference needed to show it.
    offer.gameObject().SetActive(false);
    // At 180 high and centred on kBottomRow, its lower edge is 120 - 90 = 30 units above the
    // banner strip.
    MakeButton(world, b,
               {.name = "Btn_Play",
                .caption = "PLAY",
                .at = {0, kBottomRow},
                .size = {540, 180},
                .color = palette::kPink,
                .fontSize = 96,
                .onClick = CallOn(form, &Form_Home::Btn_Play),
                .anchor = bottom,
                .icon = "play",
                .style = ButtonStyle::Primary});

    // The cover that hides the stage while it is built; it fades out by itself.
    engine::Image& cover =
        ui::CreateImage(world, "fakeLoading", t, {0, 0}, {0, 0}, {0.07f, 0.09f, 0.16f, 1.0f});
    // Replaces the zero size given at creation, so that the cover fills the form.
    RectOf(cover).Stretch();
    cover.raycastTarget = false;  // the navigator blocks input while the scene gets ready
    cover.gameObject().SetActive(false);
    form.fakeLoading = engine::Ref<engine::GameObject>(cover.gameObject());

    // Comes after the widgets, so the stage receives a form whose references above are already
    // set.
    BuildHomeStage(world, form, coin);
}

}  // namespace

void RegisterHomeScene(engine::Engine& engine) {
    // A template already registered under this name is kept, so another coin can be supplied
    // beforehand.
    if (!engine.templates().Contains(kCoinTemplate)) {
        engine.templates().Register(kCoinTemplate, [](engine::World& world) -> engine::GameObject& {
            return BuildPiggyCoin(world);
        });
    }
    // The builder captures nothing and takes what it needs from the world it is given, so every
    // build starts from a new navigator and form.
    engine.scenes().Register(std::string(kSceneHome), [](engine::World& world) {
        SceneUi scene = BuildSceneNavigator(world);
        // Looked up when the scene is built, not at registration; the check above has made sure by
        // then that the name was registered.
        const engine::Template coin = world.engine().templates().Get(kCoinTemplate);
        BuildHomeForm(world, scene, coin);
    });
}

}  // namespace game
