#include "shell/home/register_home.h"
#include "common/ui_helpers.h"

#include "platform/core/game_object.h"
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

const Vec4 kShade{0.0f, 0.0f, 0.0f, 0.5f};

// Places an element relative to a corner or edge of the screen.
void Anchor(engine::Behaviour& part, Vec2 anchor, Vec2 position, Vec2 size) {
    engine::RectTransform& rect = RectOf(part);
    rect.SetAnchors(anchor, anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

engine::Text& Label(engine::World& world, const char* name, engine::Transform& parent,
                    std::string text, float fontSize, Vec2 anchor, Vec2 position, Vec2 size) {
    engine::Text& label = ui::CreateText(world, name, parent, std::move(text));
    label.fontSize = fontSize;
    label.bold = true;
    label.raycastTarget = false;
    Anchor(label, anchor, position, size);
    return label;
}

template <typename Handler>
engine::Button& Button(engine::World& world, const char* name, engine::Transform& parent,
                       const char* caption, Vec4 color, float fontSize, Vec2 anchor, Vec2 position,
                       Vec2 size, engine::Ref<Form_Home> form, Handler handler) {
    engine::Button& button = ui::CreateButton(world, name, parent, {0, 0}, size, caption);
    Anchor(button, anchor, position, size);
    if (auto* image = button.GetComponent<engine::Image>()) image->color = color;
    if (auto* label = button.gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->fontSize = fontSize;
        label->bold = true;
        label->color = palette::kWhite;
    }
    button.onClick.AddListener([form, handler] {
        if (form) (form.Get()->*handler)();
    });
    return button;
}

void BuildHomeForm(engine::World& world, SceneUi& scene, const engine::Template& coin) {
    engine::RectTransform& root = ui::CreateElement(world, "Form_Home", scene.formCanvas);
    root.Stretch();
    Form_Home& form = root.gameObject().AddComponent<Form_Home>();
    form.idForm = FormUI::Form_Home_reskin_2;
    scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
    scene.navigator.form_Home = scene.navigator.formCurrent;
    const engine::Ref<Form_Home> self(form);
    engine::Transform& t = root.transform();
    const Vec2 top{0.5f, 1.0f}, topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f}, bottom{0.5f, 0.0f};

    // Gold balance, top left.
    engine::Image& goldBack = ui::CreateImage(world, "obj_Gold", t, {0, 0}, {330, 100}, kShade);
    goldBack.raycastTarget = false;
    Anchor(goldBack, topLeft, {205, -90}, {330, 100});
    form.obj_Gold = engine::Ref<engine::GameObject>(goldBack.gameObject());
    engine::Image& coinIcon =
        ui::CreateImage(world, "Icon", goldBack.transform(), {-120, 0}, {70, 70}, palette::kGold);
    coinIcon.raycastTarget = false;
    engine::Text& gold =
        Label(world, "txt_Gold", goldBack.transform(), "0", 60, {0.5f, 0.5f}, {40, 0}, {230, 90});
    form.txt_Gold = engine::Ref<engine::Text>(gold);

    Button(world, "Btn_Settings", t, "SETTINGS", kShade, 38, topRight, {-150, -90}, {240, 100},
           self, &Form_Home::Btn_Settings);

    // Day and level counters, top centre.
    Label(world, "txt_DayCaption", t, "DAY ", 56, top, {0, -225}, {400, 80});
    engine::Text& day = Label(world, "txt_Day", t, "1/1", 120, top, {0, -330}, {600, 140});
    day.color = palette::kPink;
    form.txt_Day = engine::Ref<engine::Text>(day);
    engine::Text& level = Label(world, "txt_Level", t, "Level 1", 64, top, {0, -440}, {600, 90});
    form.txt_Level = engine::Ref<engine::Text>(level);
    engine::Text& season = Label(world, "txt_Season", t, "", 52, top, {0, -525}, {600, 80});
    season.color = palette::kGold;
    season.gameObject().SetActive(false);
    form.txt_Season = engine::Ref<engine::Text>(season);

    // The piggy-bank balance under the jar, right of centre.
    engine::Image& piggyBack =
        ui::CreateImage(world, "PiggyBank", t, {0, 0}, {300, 90}, {0.93f, 0.16f, 0.45f, 0.85f});
    piggyBack.raycastTarget = false;
    Anchor(piggyBack, {0.5f, 0.5f}, {300, -575}, {260, 80});
    engine::Text& piggy = Label(world, "txt_PiggyBank", piggyBack.transform(), "0$", 52,
                                {0.5f, 0.5f}, {0, 0}, {260, 80});
    form.txt_PiggyBank = engine::Ref<engine::Text>(piggy);

    // Buttons, bottom.
    engine::Button& skin = Button(world, "Btn_Skin", t, "SKINS", palette::kTeal, 44, bottom,
                                  {-405, 200}, {230, 150}, self, &Form_Home::Btn_Skin);
    form.obj_BtnSkin = engine::Ref<engine::GameObject>(skin.gameObject());
    Button(world, "Btn_Levels", t, "LEVELS", palette::kTeal, 44, bottom, {405, 200}, {230, 150},
           self, &Form_Home::Btn_Levels);
    engine::Button& offer = Button(world, "Btn_Offer", t, "OFFER", palette::kGold, 34, topLeft,
                                   {165, -260}, {290, 120}, self, &Form_Home::Btn_Offer);
    if (auto* caption = offer.gameObject().GetComponentInChildren<engine::Text>(true)) {
        caption->color = {0.25f, 0.12f, 0.0f, 1.0f};
        form.txt_Offer = engine::Ref<engine::Text>(caption);
    }
    form.obj_BtnOffer = engine::Ref<engine::GameObject>(offer.gameObject());
    offer.gameObject().SetActive(false);
    Button(world, "Btn_Play", t, "PLAY", palette::kPink, 96, bottom, {0, 200}, {540, 180}, self,
           &Form_Home::Btn_Play);

    // The cover that hides the stage while it is built; it fades out by itself.
    engine::Image& cover =
        ui::CreateImage(world, "fakeLoading", t, {0, 0}, {0, 0}, {0.07f, 0.09f, 0.16f, 1.0f});
    RectOf(cover).Stretch();
    cover.raycastTarget = false;  // the navigator blocks input while the scene gets ready
    cover.gameObject().SetActive(false);
    form.fakeLoading = engine::Ref<engine::GameObject>(cover.gameObject());

    BuildHomeStage(world, form, coin);
}

}  // namespace

void RegisterHomeScene(engine::Engine& engine) {
    if (!engine.templates().Contains(kCoinTemplate)) {
        engine.templates().Register(kCoinTemplate, [](engine::World& world) -> engine::GameObject& {
            return BuildPiggyCoin(world);
        });
    }
    engine.scenes().Register(std::string(kSceneHome), [](engine::World& world) {
        SceneUi scene = BuildSceneNavigator(world);
        const engine::Template coin = world.engine().templates().Get(kCoinTemplate);
        BuildHomeForm(world, scene, coin);
    });
}

}  // namespace game
