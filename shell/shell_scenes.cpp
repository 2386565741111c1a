#include "shell/shell_scenes.h"
#include "common/ui_helpers.h"

#include "ads/app_open_ad_manager.h"
#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/services/service_config.h"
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
using engine::Vec4;
namespace ui = engine::ui;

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
    engine::Ref<engine::GameObject>* charSlots[] = {nullptr, &form.obj_Char1, &form.obj_Char2};
    engine::Ref<engine::GameObject>* markerSlots[] = {&form.obj_SelectChar1, &form.obj_SelectChar2,
                                                      &form.obj_SelectChar3};
    const engine::Ref<Form_Loading> self(form);
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{-340.0f + 340.0f * static_cast<float>(i), 60.0f};
        engine::Image& marker = ui::CreateImage(world, std::string("Selected") + cards[i].name,
                                                panel.transform(), at, {320, 470}, palette::kWhite);
        marker.raycastTarget = false;
        *markerSlots[i] = engine::Ref<engine::GameObject>(marker.gameObject());
        marker.gameObject().SetActive(i == 0);  // the first character starts selected
        engine::Button& card =
            ui::CreateButton(world, cards[i].name, panel.transform(), at, {290, 440});
        if (auto* image = card.GetComponent<engine::Image>()) image->color = cards[i].color;
        engine::Text& number = ui::CreateText(world, "Number", card.transform(), cards[i].number);
        number.fontSize = 96;
        number.bold = true;
        RectOf(number).sizeDelta = {280, 160};
        card.onClick.AddListener([self, i] {
            if (self) self->Btn_ClickToChar(i);
        });
        if (charSlots[i] != nullptr) {
            *charSlots[i] = engine::Ref<engine::GameObject>(card.gameObject());
            card.gameObject().SetActive(false);  // shown 0.8 s into the choice
        }
        if (i == 2) {
            engine::Image& badge = ui::CreateImage(world, "AdBadge", card.transform(), {90, 170},
                                                   {110, 70}, palette::kPink);
            engine::Text& ad = ui::CreateText(world, "Label", badge.transform(), "AD");
            ad.fontSize = 40;
            ad.bold = true;
            RectOf(ad).Stretch();
            form.iconSkin3Unlock = engine::Ref<engine::GameObject>(badge.gameObject());
        }
    }
    form.obj_Char3 = engine::Ref<engine::GameObject>(panel.transform().Find("Char3")->gameObject());
    engine::Button& select =
        ui::CreateButton(world, "BtnSelect", panel.transform(), {0, -560}, {520, 150}, "SELECT");
    if (auto* image = select.GetComponent<engine::Image>()) image->color = palette::kPink;
    if (auto* label = select.gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->fontSize = 64;
        label->bold = true;
        label->color = palette::kWhite;
    }
    select.onClick.AddListener([self] {
        if (self) self->Btn_Select();
    });
    return panel.gameObject();
}

void BuildLoadingForm(engine::World& world, SceneManager& nav, engine::Transform& canvas) {
    engine::RectTransform& root = ui::CreateElement(world, "Form_Loading", canvas);
    root.Stretch();
    Form_Loading& form = root.gameObject().AddComponent<Form_Loading>();
    form.idForm = FormUI::Form_Loading;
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
    engine::Image& fill =
        ui::CreateImage(world, "Fill", progress.transform(), {0, 0}, {0, 44}, palette::kPink);
    engine::RectTransform& fillRect = RectOf(fill);
    fillRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    fillRect.pivot = {0, 0.5f};
    fillRect.anchoredPosition = {13.5f, 0};
    form.img_ProccessLoading = engine::Ref<engine::RectTransform>(fillRect);
    engine::Text& label = ui::CreateText(world, "LoadingText", progress.transform(), "Loading.");
    label.fontSize = 48;
    RectOf(label).sizeDelta = {600, 80};
    RectOf(label).anchoredPosition = {0, 90};
    label.gameObject().AddComponent<Loading>();

    engine::GameObject& panel = MakeSelectionPanel(world, form, root.transform());
    form.obj_Select = engine::Ref<engine::GameObject>(panel);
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

void BuildRunLongManagers(engine::World& world) {
    engine::GameObject& manager = world.CreateObject("GameManager");
    GameManager& gm = manager.AddComponent<GameManager>();
    gm.listMiniGame = GameManager::PlayOrder();
    gm.listSkins_Hair = DefaultHairCatalogue();
    gm.listSkins_Body = DefaultBodyCatalogue();
    manager.AddComponent<DataManager>();
    engine::AudioSource& music = manager.AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.loop = true;
    SoundManager& sound = manager.AddComponent<SoundManager>();
    sound.dataMusic.clip = engine::MakeGameClip("music_home");
    sound.dataMusic.volume = 0.6f;
    sound.SetEnabled(false);  // the game manager enables it once the save is loaded
    engine::GameObject& click = world.CreateObject("SoundClick", &manager.transform());
    click.AddComponent<engine::AudioSource>().playOnAwake = false;
    SoundObject& clickSound = click.AddComponent<SoundObject>();
    clickSound.listDataSound.push_back({engine::MakeGameClip("click"), 1.0f, 0.0f, 1.0f, false});
    sound.sound_Click = engine::Ref<SoundObject>(clickSound);
    gm.soundManager = engine::Ref<SoundManager>(&sound);

    engine::GameObject& ads = world.CreateObject("MaxManager");
    MaxManager& max = ads.AddComponent<MaxManager>();
    engine::GameObject& appOpenObject = world.CreateObject("AppOpenAdManager");
    AppOpenAdManager& appOpen = appOpenObject.AddComponent<AppOpenAdManager>();
    ConfigureAds(world, max, appOpen);
    world.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    if (world.Find("AdOverlay") == nullptr) AdOverlay::Create(world);
    engine::GameObject& pictures = world.CreateObject("DemoPictureMaker");
    world.DontDestroyOnLoad(pictures);
    pictures.AddComponent<DemoPictureMaker>();
}

void RegisterShellScenes(engine::Engine& engine) {
    engine.scenes().Register(std::string(kSceneLoading), [](engine::World& world) {
        BuildRunLongManagers(world);
        const SceneUi scene = BuildSceneNavigator(world);
        BuildLoadingForm(world, scene.navigator, scene.formCanvas);
    });
}

}  // namespace game
