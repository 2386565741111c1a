/*
 * Builds the start-up scene: the managers that last the whole run, the navigator and the loading
 * form with its character choice. RegisterShellScenes only stores a builder; when the scene is
 * built it makes the managers first, then the navigator, then the form on the navigator's canvas.
 * The choice has two halves, UI cards in the panel and 3D figures on a separate stage, joined by
 * ShowWith links so that activating a card or the panel also switches its 3D part. Cards, figures
 * and selection frames share one index from 0 to 2, so their tables must keep the same order.
 */
#include "shell/shell_scenes.h"
#include "common/shirt_number.h"
#include "common/ui_helpers.h"

#include "ads/app_open_ad_manager.h"
#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/services/service_config.h"
#include "platform/ui/image.h"
#include "platform/ui/svg_icon.h"
#include "platform/ui/ui_factory.h"
#include "shell/ad_overlay.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/sound.h"
#include "shell/demo_pictures.h"
#include "shell/form_loading.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

// Shows `show` and hides `hide` while its own object is active, and the other way round when it
// is not: the 3D figures behind the choice cards appear with their cards.
class ShowWith : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> show;
    engine::Ref<engine::GameObject> hide;
    void OnEnable() override { Set(true); }
    void OnDisable() override { Set(false); }

  private:
    // Both references are optional and an empty one is skipped: the card links set just `show`,
    // while the panel's link sets both. `hide` gets the opposite state, so disabling the panel
    // brings its `hide` object back without further code.
    void Set(bool on) {
        if (engine::GameObject* o = show.Get()) o->SetActive(on);
        if (engine::GameObject* o = hide.Get()) o->SetActive(!on);
    }
};

// The three starting characters as they look in the game, standing behind their cards.
struct StarterFigure {
    const char* name;
    // Goes into the rig's look as a number, while `label` is the text printed on the shirt. Both
    // are needed because an integer cannot keep leading zeros: 1 here is "001" there.
    int number;
    const char* label;  // the number as the shirt prints it
    Vec4 hair;
    engine::HairStyle style;
    Vec4 skin;
    bool woman;
    // Picks which animator integer receives `pose`: the first starter sets "Pose_InHome" to 1, the
    // second sets "Pose_InGame" to 3.
    bool homePose;  // the home stance, else in-game pose `pose`
    int pose;
};
// The order must match the `cards` table in MakeSelectionPanel. Entry i stands behind card i, and
// its `woman` flag picks that card's icon, so moving an entry in one table alone would put the
// wrong figure behind a number.
constexpr StarterFigure kStarters[] = {
    // Weight on one leg, a hand on the hip.
    {"Figure001",
     1,
     "001",
     {0.82f, 0.82f, 0.85f, 1},
     engine::HairStyle::Short,
     {0.93f, 0.76f, 0.62f, 1},
     false,
     true,
     1},
    // Hands on the head.
    {"Figure456",
     456,
     "456",
     {0.10f, 0.08f, 0.07f, 1},
     engine::HairStyle::Short,
     {0.96f, 0.80f, 0.66f, 1},
     false,
     false,
     3},
    // Both hands on the hips.
    {"Figure067",
     67,
     "067",
     {0.45f, 0.25f, 0.10f, 1},
     engine::HairStyle::Long,
     {0.90f, 0.72f, 0.58f, 1},
     true,
     false,
     5},
};

// The choice camera's distance, and the figures' spacing that puts each behind its card (the
// cards' centres are 340 of the 1080 reference units apart).
constexpr float kChoiceDistance = 13.5f;
// Worked out from the camera's 40 degree field of view: at distance 13.5 the view is 2 * 13.5 *
// tan(20°) = 9.83 units high, so 5.53 wide at 9:16, and 340/1080 of that is 1.74. A change to the
// distance, the field of view or the card spacing needs a new value here.
constexpr float kChoiceSpacing = 1.74f;

// Camera and figures of the choice: the camera looks down -z, so world -x is screen right; the
// figures stand where the cards are on a 9:16 screen.
engine::GameObject& BuildChoiceStage(engine::World& world, engine::GameObject* figures[3]) {
    // Camera, light and figures are all children of this object, so switching the stage on or off
    // takes the whole 3D view with it.
    engine::GameObject& stage = world.CreateObject("ChoiceStage");
    engine::GameObject& camera = world.CreateObject("Main Camera", &stage.transform());
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 0.3f, kChoiceDistance});
    camera.transform().LookAt(Vec3{0.0f, 0.3f, 0.0f});
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 40.0f;
    cam.backgroundColor = palette::kBackground;
    engine::GameObject& light = world.CreateObject("Directional Light", &stage.transform());
    light.transform().SetEulerAngles({35.0f, 160.0f, 0.0f});
    light.AddComponent<engine::DirectionalLight>().intensity = 1.15f;
    for (int i = 0; i < 3; ++i) {
        const StarterFigure& f = kStarters[i];
        engine::HumanoidLook look;
        look.SetColor(engine::RigColorSlot::Hair, f.hair);
        look.SetColor(engine::RigColorSlot::Skin, f.skin);
        look.hairStyle = f.style;
        look.number = f.number;
        engine::GameObject& figure =
            engine::HumanoidRig::Build(world, &stage.transform(), look, f.name);
        // Screen left is +x here, so the factor 1 - i gives x = 1.74, 0 and -1.74 for figures 0, 1
        // and 2, the same left-to-right order as the cards at -340, 0 and 340. The next line turns
        // them 12, 0 and -12 degrees about the vertical axis.
        figure.transform().SetLocalPosition({kChoiceSpacing * static_cast<float>(1 - i), 0.04f, 0});
        figure.transform().SetEulerAngles({0, 12.0f - 12.0f * static_cast<float>(i), 0});
        figure.transform().SetLocalScale(Vec3(0.9f));
        if (auto* rig = figure.GetComponent<engine::HumanoidRig>()) {
            PrintShirtNumber(world, *rig, f.label);
        }
        auto& animator =
            figure.AddComponent<engine::Animator>(engine::HumanoidAnimatorController());
        // Each its own stance, so the three read apart at a glance.
        animator.SetInteger(f.homePose ? "Pose_InHome" : "Pose_InGame", f.pose);
        figure.SetActive(false);  // shown with its card
        figures[i] = &figure;
    }
    // A figure is seen when two switches are on: its own, driven by its card's link, and the
    // stage's, driven by the panel's link. Both start off.
    stage.SetActive(false);
    return stage;
}

// Copies the ad unit ids of both platforms and the SDK key from the service settings into the two
// ad managers. Without a service config it returns early and the managers keep the values they
// were created with.
void ConfigureAds(engine::World& world, MaxManager& max, AppOpenAdManager& appOpen) {
    const engine::ServiceConfig* config = world.engine().Get<engine::ServiceConfig>();
    if (config == nullptr) return;
    const engine::AdSettings& ads = config->settings.ads;
    max.sdkKey = ads.sdkKey;
    max.InterstitialAdUnitId = ads.android.interstitial;
    max.RewardedAdUnitId = ads.android.rewarded;
    max.BannerAdUnitId = ads.android.banner;
    max.InterstitialAdUnitId_IOS = ads.ios.interstitial;
    max.RewardedAdUnitId_IOS = ads.ios.rewarded;
    max.BannerAdUnitId_IOS = ads.ios.banner;
    appOpen.AD_UNIT_ID = ads.appOpenUnit;
}

// Builds the choice panel and fills the form's references to its parts, so the form can reveal
// cards and move the selection later. It also builds the 3D stage and links it to the panel. The
// panel is returned still active; the caller completes its link and then hides it.
engine::GameObject& MakeSelectionPanel(engine::World& world, Form_Loading& form,
                                       engine::Transform& parent) {
    engine::RectTransform& panel = ui::CreateElement(world, "Select", parent);
    panel.Stretch();
    engine::Text& title = ui::CreateText(world, "Title", panel.transform(), "CHOOSE YOUR PLAYER");
    title.fontSize = 64;
    title.bold = true;
    RectOf(title).sizeDelta = {1000, 120};
    RectOf(title).anchoredPosition = {0, 520};

    struct Card {
        const char* name;
        const char* number;
        Vec4 color;
    };
    const Card cards[] = {{"Char1", "001", palette::kTeal},
                          {"Char2", "456", palette::kPink},
                          {"Char3", "067", {0.95f, 0.65f, 0.15f, 1.0f}}};
    // The slots run one behind the cards: card 0 has none because it is visible from the start,
    // card 1 goes to obj_Char1 and card 2 to obj_Char2. A card with a slot starts hidden.
    engine::Ref<engine::GameObject>* charSlots[] = {nullptr, &form.obj_Char1, &form.obj_Char2};
    engine::Ref<engine::GameObject>* markerSlots[] = {&form.obj_SelectChar1, &form.obj_SelectChar2,
                                                      &form.obj_SelectChar3};
    // The click handlers hold this reference instead of a raw pointer and test it before each
    // call, so a click that comes after the form is gone does nothing.
    const engine::Ref<Form_Loading> self(form);
    engine::GameObject* figures[3] = {};
    engine::GameObject& stage = BuildChoiceStage(world, figures);
    ShowWith& stageLink = panel.gameObject().AddComponent<ShowWith>();
    // Only `show` is set here. The object to hide, the flat background, belongs to
    // BuildLoadingForm, which adds it to this same link.
    stageLink.show = engine::Ref<engine::GameObject>(stage);
    for (int i = 0; i < 3; ++i) {
        // Card centres at x = -340, 0 and 340. The frame and the card share this point, and the
        // frame is 30 units larger each way, so it stands out 15 units on every side.
        const Vec2 at{-340.0f + 340.0f * static_cast<float>(i), 60.0f};
        // The selection: a white frame round the card (four rounded bars, the figure shows
        // through the middle).
        engine::Image& marker = ui::CreateImage(world, std::string("Selected") + cards[i].name,
                                                panel.transform(), at, {320, 470}, {1, 1, 1, 0});
        // The frame image is fully transparent and serves as a parent for the bars. It and the
        // bars ignore raycasts so that they cannot take a tap meant for the card.
        marker.raycastTarget = false;
        // The bars end flush with the 320 x 470 frame: the top one is centred at 227 and 16 high,
        // so it reaches 227 + 8 = 235, half of 470; the right one reaches 152 + 8 = 160, half of
        // 320.
        const struct {
            Vec2 at, size;
        } bars[] = {{{0, 227}, {320, 16}},
                    {{0, -227}, {320, 16}},
                    {{-152, 0}, {16, 470}},
                    {{152, 0}, {16, 470}}};
        for (const auto& bar : bars) {
            engine::Image& b = ui::CreateImage(world, "Frame", marker.transform(), bar.at, bar.size,
                                               palette::kWhite);
            b.raycastTarget = false;
            b.box.radius = 8;
        }
        MakeIcon(world, marker.transform(), "check", {130, 210}, 84);
        *markerSlots[i] = engine::Ref<engine::GameObject>(marker.gameObject());
        marker.gameObject().SetActive(i == 0);  // the first character starts selected
        engine::Button& card =
            ui::CreateButton(world, cards[i].name, panel.transform(), at, {290, 440});
        // A glass card in the character's colour over the figure, a solid band with the number.
        if (auto* image = card.GetComponent<engine::Image>()) {
            image->color = {cards[i].color.r, cards[i].color.g, cards[i].color.b, 0.16f};
            image->box.radius = 30;
        }
        // Centred at -170 and 100 high, the band covers -220 to -120, so its lower edge meets the
        // bottom of the 440 high card.
        engine::Image& band =
            ui::CreateImage(world, "Band", card.transform(), {0, -170}, {290, 100}, cards[i].color);
        band.raycastTarget = false;
        band.box.radius = 30;
        band.box.gradient = 0.25f;
        engine::Text& number = ui::CreateText(world, "Number", band.transform(), cards[i].number);
        number.fontSize = 76;
        number.bold = true;
        number.outlineWidth = 3;
        number.outlineColor = {0, 0, 0, 0.35f};
        RectOf(number).sizeDelta = {280, 100};
        MakeIcon(world, card.transform(), kStarters[i].woman ? "female" : "male", {-105, 180}, 64);
        // The link sits on the card itself, so revealing a card later also reveals its figure and
        // nobody has to switch the two separately.
        ShowWith& figureLink = card.gameObject().AddComponent<ShowWith>();
        figureLink.show = engine::Ref<engine::GameObject>(*figures[i]);
        // `i` is captured by value; the loop variable is gone by the time a click arrives. The
        // form receives the index from 0 to 2, not the contestant number.
        card.onClick.AddListener([self, i] {
            if (self) self->Btn_ClickToChar(i);
        });
        if (charSlots[i] != nullptr) {
            *charSlots[i] = engine::Ref<engine::GameObject>(card.gameObject());
            card.gameObject().SetActive(false);  // shown 0.8 s into the choice
        }
        // The last card alone carries the ad badge. The form keeps a reference to it as
        // iconSkin3Unlock, so the badge can be switched without touching the card.
        if (i == 2) {
            engine::Image& badge = ui::CreateImage(world, "AdBadge", card.transform(), {80, 180},
                                                   {124, 60}, palette::kGold);
            badge.box.radius = 22;
            badge.box.shadow = 8;
            MakeIcon(world, badge.transform(), "video", {-30, 0}, 44).color = palette::kInk;
            engine::Text& ad = ui::CreateText(world, "Label", badge.transform(), "AD");
            ad.fontSize = 36;
            ad.bold = true;
            ad.color = palette::kInk;
            RectOf(ad).Stretch();
            // Set after Stretch: the label fills the badge and is then moved 22 units right to
            // leave room for the video icon at -30.
            RectOf(ad).anchoredPosition = {22, 0};
            form.iconSkin3Unlock = engine::Ref<engine::GameObject>(badge.gameObject());
        }
    }
    // This is the same card that obj_Char2 already refers to, found by name. The name must stay
    // equal to the last entry of `cards`, because the result of Find is used without a null check.
    form.obj_Char3 = engine::Ref<engine::GameObject>(panel.transform().Find("Char3")->gameObject());
    engine::Button& select =
        ui::CreateButton(world, "BtnSelect", panel.transform(), {0, -560}, {520, 150}, "SELECT");
    if (auto* image = select.GetComponent<engine::Image>()) {
        image->color = palette::kPink;
        StyleButton(*image, ButtonStyle::Primary);
    }
    if (auto* label = select.gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->fontSize = 64;
        label->bold = true;
        label->color = palette::kWhite;
        label->outlineWidth = look::kTextOutline;
        label->outlineColor = {0, 0, 0, 0.35f};
    }
    select.gameObject().AddComponent<PressPunch>();
    select.onClick.AddListener([self] {
        if (self) self->Btn_Select();
    });
    return panel.gameObject();
}

// Builds the form in its starting state: title, loading bar and background visible, choice panel
// and ad waiting overlay hidden. The form component is added first because the parts below are
// stored in its fields as they are made.
void BuildLoadingForm(engine::World& world, SceneManager& nav, engine::Transform& canvas) {
    engine::RectTransform& root = ui::CreateElement(world, "Form_Loading", canvas);
    root.Stretch();
    Form_Loading& form = root.gameObject().AddComponent<Form_Loading>();
    form.idForm = FormUI::Form_Loading;
    // The navigator gets the same reference twice: as the form now on screen and as its loading
    // form.
    nav.formCurrent = engine::Ref<FormBase>(&form);
    nav.form_Loading = nav.formCurrent;

    engine::Image& background = ui::CreateImage(world, "Background", root.transform(), {0, 0},
                                                {0, 0}, palette::kBackground);
    RectOf(background).Stretch();
    engine::Text& name = ui::CreateText(world, "GameName", root.transform(), "SURVIVAL DAYS");
    name.fontSize = 110;
    name.bold = true;
    name.color = palette::kPink;
    RectOf(name).sizeDelta = {1000, 200};
    RectOf(name).anchoredPosition = {0, 700};

    // The loading bar, filling from the left in three seconds.
    engine::RectTransform& progress =
        ui::CreateElement(world, "ProccessLoading", root.transform(), {0, -700}, {800, 60});
    form.obj_ProccessLoading = engine::Ref<engine::GameObject>(progress.gameObject());
    ui::CreateImage(world, "Track", progress.transform(), {0, 0}, {800, 60}, palette::kPanel);
    // Starts with no width; the form widens it through img_ProccessLoading.
    engine::Image& fill =
        ui::CreateImage(world, "Fill", progress.transform(), {0, 0}, {0, 44}, palette::kPink);
    engine::RectTransform& fillRect = RectOf(fill);
    // Anchors and pivot both lie on the middle of the left edge, so a growing width extends to the
    // right only. With a centred pivot the bar would spread both ways.
    fillRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    fillRect.pivot = {0, 0.5f};
    // Insets the fill from the track's left end. With the same gap at the right, a full bar is 800
    // - 27 = 773 units wide.
    fillRect.anchoredPosition = {13.5f, 0};
    form.img_ProccessLoading = engine::Ref<engine::RectTransform>(fillRect);
    engine::Text& label = ui::CreateText(world, "LoadingText", progress.transform(), "Loading.");
    label.fontSize = 48;
    RectOf(label).sizeDelta = {600, 80};
    RectOf(label).anchoredPosition = {0, 90};
    label.gameObject().AddComponent<Loading>();

    engine::GameObject& panel = MakeSelectionPanel(world, form, root.transform());
    // While the choice is up the flat background gives way to the 3D stage behind the cards.
    if (auto* link = panel.GetComponent<ShowWith>())
        link->hide = engine::Ref<engine::GameObject>(background.gameObject());
    form.obj_Select = engine::Ref<engine::GameObject>(panel);
    // Hidden only after its link is complete, so the background stays visible and the stage stays
    // off while the bar is loading.
    panel.SetActive(false);

    engine::Image& overlay =
        ui::CreateImage(world, "LoadingAds", root.transform(), {0, 0}, {0, 0}, {0, 0, 0, 0.75f});
    RectOf(overlay).Stretch();
    engine::Text& waiting = ui::CreateText(world, "Text", overlay.transform(), "Loading");
    waiting.fontSize = 56;
    waiting.gameObject().AddComponent<UILoadingText>();
    RectOf(waiting).Stretch();
    form.obj_LoadingAds = engine::Ref<engine::GameObject>(overlay.gameObject());
    overlay.gameObject().SetActive(false);
    // The loading bar is on screen from the start; the navigator calls Show once the shell is
    // ready, which turns the form into the choice or moves on to the home screen.
}

}  // namespace

// Creates the managers and wires them to each other. The game manager receives its mini-game order
// and skin catalogues here, and it is also the route by which other code finds the sound manager.
void BuildRunLongManagers(engine::World& world) {
    engine::GameObject& manager = world.CreateObject("GameManager");
    GameManager& gm = manager.AddComponent<GameManager>();
    gm.listMiniGame = GameManager::PlayOrder();
    gm.listSkins_Hair = DefaultHairCatalogue();
    gm.listSkins_Body = DefaultBodyCatalogue();
    manager.AddComponent<DataManager>();
    // The music source loops but does not start by itself, so creating the managers makes no
    // sound.
    engine::AudioSource& music = manager.AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.loop = true;
    SoundManager& sound = manager.AddComponent<SoundManager>();
    sound.RenderMusicAhead("music_home");
    sound.dataMusic.volume = 0.6f;
    sound.SetEnabled(false);  // the game manager enables it once the save is loaded
    // Clicks have a source of their own on a child object, so a click does not take over the
    // looping music source.
    engine::GameObject& click = world.CreateObject("SoundClick", &manager.transform());
    click.AddComponent<engine::AudioSource>().playOnAwake = false;
    SoundObject& clickSound = click.AddComponent<SoundObject>();
    clickSound.listDataSound.push_back({engine::MakeGameClip("click"), 1.0f, 0.0f, 1.0f, false});
    sound.sound_Click = engine::Ref<SoundObject>(clickSound);
    // services::PlayClick reaches the sound through this reference; while it is empty, button
    // clicks are silent.
    gm.soundManager = engine::Ref<SoundManager>(&sound);

    engine::GameObject& ads = world.CreateObject("MaxManager");
    MaxManager& max = ads.AddComponent<MaxManager>();
    engine::GameObject& appOpenObject = world.CreateObject("AppOpenAdManager");
    AppOpenAdManager& appOpen = appOpenObject.AddComponent<AppOpenAdManager>();
    // Runs after both ad managers exist, since it writes straight into their fields.
    ConfigureAds(world, max, appOpen);
    world.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    // Looked up by name first, so building the managers again does not add a second overlay.
    if (world.Find("AdOverlay") == nullptr) AdOverlay::Create(world);
    engine::GameObject& pictures = world.CreateObject("DemoPictureMaker");
    // Marked here explicitly to survive scene loads, so the object is still there when the loading
    // scene is replaced.
    world.DontDestroyOnLoad(pictures);
    pictures.AddComponent<DemoPictureMaker>();
}

// Nothing is built at registration. The stored function runs when the scene is built, and would
// run again if the scene were built again, which is why the managers must cope with a second copy.
void RegisterShellScenes(engine::Engine& engine) {
    engine.scenes().Register(std::string(kSceneLoading), [](engine::World& world) {
        BuildRunLongManagers(world);
        const SceneUi scene = BuildSceneNavigator(world);
        BuildLoadingForm(world, scene.navigator, scene.formCanvas);
    });
}

}  // namespace game
