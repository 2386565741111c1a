/*
 * Sets up a bare screen for trying ads and passes its two buttons on to the ad manager.
 * Registering only stores a builder under the scene name; when that builder runs, it lays out the
 * form, enters it as the navigator's current form and ties each button to a method of the form.
 * The managers are looked up at the moment of use, and a method that finds none logs an error and
 * does nothing else.
 */
#include "shell/test_ads.h"

#include "ads/max_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/scene_setup.h"
#include "shell/shell_scenes.h"
#include "shell/ui_kit.h"

namespace game {

void Test_Ads::Start() {
    if (DataManager* dm = DataManager::ins.Get()) {
        dm->LoadData();
    } else {
        engine::Log::Error("Test_Ads: no data manager, the save data is not loaded");
    }
}

void Test_Ads::BtnLoadInter() {
    if (MaxManager* ads = MaxManager::Ins.Get()) {
        ads->ShowInterstitial("", nullptr);
    } else {
        engine::Log::Error("Test_Ads: no ad manager");
    }
}

void Test_Ads::BtnLoadBanner() {
    if (MaxManager* ads = MaxManager::Ins.Get()) {
        ads->ShowBanner();
    } else {
        engine::Log::Error("Test_Ads: no ad manager");
    }
}

void RegisterTestAdsScene(engine::Engine& engine) {
    engine.scenes().Register(kSceneTestAds, [](engine::World& world) {
        // Skipped when a GameManager already exists, so opening this scene from another one does
        // not make a second set of managers.
        if (!GameManager::ins) BuildRunLongManagers(world);
        SceneUi scene = BuildSceneNavigator(world);
        engine::RectTransform& root =
            engine::ui::CreateElement(world, kSceneTestAds, scene.formCanvas);
        root.Stretch();
        Test_Ads& form = root.gameObject().AddComponent<Test_Ads>();
        scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
        engine::Transform& t = root.transform();
        // Made before the title and the buttons, so that they are painted over it.
        MakeBackdrop(world, t, 1.0f);
        MakeLabel(world, t,
                  {.name = "Title",
                   .text = "AD TEST",
                   .at = {0, 500},
                   .size = {800, 140},
                   .fontSize = 96,
                   .color = palette::kGold,
                   .bold = true});
        MakeButton(world, t,
                   {.name = "BtnLoadInter",
                    .caption = "INTERSTITIAL",
                    .at = {0, 150},
                    .size = {700, 160},
                    .color = palette::kTeal,
                    .fontSize = 60,
                    .onClick = CallOn(form, &Test_Ads::BtnLoadInter)});
        // The button above ends at 150 - 80 = 70 and this one begins at -80 + 80 = 0, which leaves
        // 70 units between them.
        MakeButton(world, t,
                   {.name = "BtnLoadBanner",
                    .caption = "BANNER",
                    .at = {0, -80},
                    .size = {700, 160},
                    .color = palette::kOrange,
                    .fontSize = 60,
                    .onClick = CallOn(form, &Test_Ads::BtnLoadBanner)});
    });
}

}  // namespace game
