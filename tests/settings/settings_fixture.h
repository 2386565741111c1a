#pragma once
// The real shell run headless with the settings, rating and offer popups registered: the
// run-long managers in a start-up scene of their own, then a home scene with a navigator and a
// plain home form carrying an offer button. Ads and analytics are the platform stand-ins with
// short ad times; the store opener is recorded instead of started.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/firebase_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"
#include "shell/settings/popup_offer.h"
#include "shell/settings/popup_rate.h"
#include "shell/settings/popup_settings.h"
#include "shell/settings/register_settings.h"
#include "shell/shell_scenes.h"
#include "tests/support/running_shell_test.h"
#include "tests/support/shell_harness.h"

namespace game::test {

class HomeStandIn : public FormBase {};

class SettingsTest : public RunningShellTest<60> {
  public:
    static constexpr const char* kLevels[] = {"RedLightGreenLight_reskin", "Tachkeo_reskin",
                                              "TugOfWar_Reskin"};

    void SetUp() override {
        dataDir = MakeTempDataDir("sd-settings");
        opened.clear();
        Hooks() = {};
        settings.ads.initSeconds = 0.05;
        settings.ads.loadSeconds = 0.1;
        settings.ads.showSeconds = 0.5;
        settings.remoteConfig.delaySeconds = 0.05;
        // Not headless, so the device hands URLs to the (recorded) opener; ads still close by
        // themselves.
        settings.ads.autoCloseWindowed = true;
    }
    void TearDown() override {
        if (running) running->SendApplicationQuit();
        running.reset();
        Hooks() = {};
        std::filesystem::remove_all(dataDir);
    }

    // Starts the managers, lets the ads load, adjusts the record, then opens the home scene.
    void Launch(const std::function<void(GameSave&)>& prepare = {}) {
        running = std::make_unique<engine::Engine>();
        InstallShellSubsystems(*running, dataDir, settings, false);
        if (beforeUi) beforeUi(*running);
        engine::UiSystem::Install(*running);
        RegisterSettingsPopups(*running);
        running->Get<engine::Device>()->SetSpawner([this](std::span<const std::string> argv) {
            opened.emplace_back(argv.begin(), argv.end());
            return true;
        });
        // The catalogue is made of the mini-game scenes that are registered.
        for (const char* level : kLevels) {
            running->scenes().Register(level, [this](engine::World& w) { BuildHome(w); });
        }
        running->scenes().Register(std::string(kSceneHome),
                                   [this](engine::World& w) { BuildHome(w); });
        running->scenes().Register("Boot", [](engine::World& w) { BuildRunLongManagers(w); });
        ASSERT_TRUE(running->LoadSceneNow("Boot"));
        Run(1.0);  // save loaded, ad SDK started, first ads loaded
        ASSERT_TRUE(DataManager::ins && DataManager::ins->isLoaded);
        ASSERT_EQ(GameManager::ins->listMiniGame.size(), std::size(kLevels));
        GameManager::ins->isFirstOpen_FormHome = true;  // the scene shows its form at once
        GameManager::ins->isSkipAds = skipAds;
        GameManager::ins->isBuildMarketing = marketing;
        if (prepare) prepare(save());
        DataManager::ins->SaveGame();
        ASSERT_TRUE(running->LoadSceneNow(std::string(kSceneHome)));
        Run(0.1);
    }

    void BuildHome(engine::World& w) {
        const SceneUi scene = BuildSceneNavigator(w);
        engine::GameObject& formObject = w.CreateObject("Form_Home", &scene.formCanvas);
        HomeStandIn& form = formObject.AddComponent<HomeStandIn>();
        scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
        scene.navigator.form_Home = scene.navigator.formCurrent;
        engine::RectTransform& offer =
            engine::ui::CreateElement(w, "Btn_Offer", formObject.transform());
        homeOffer = engine::Ref<engine::GameObject>(offer.gameObject());
    }

    Popup_Settings& OpenSettings() {
        nav().ShowPopup_Settings();
        running->Frame(kStep);
        auto* popup = dynamic_cast<Popup_Settings*>(nav().popup_Settings.Get());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    Popup_Rate& OpenRate() {
        nav().ShowPopup_Rate();
        running->Frame(kStep);
        auto* popup = dynamic_cast<Popup_Rate*>(nav().popup_Rate.Get());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    Popup_Offer& OpenOffer() {
        nav().ShowPopup_Offer();
        running->Frame(kStep);
        auto* popup = dynamic_cast<Popup_Offer*>(nav().popup_Offer.Get());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    static bool Shows(const PopupBase& popup) { return popup.gameObject().activeSelf(); }

    bool skipAds = false;
    bool marketing = false;
    engine::Ref<engine::GameObject> homeOffer;
    std::vector<std::vector<std::string>> opened;  // programs the device was asked to start
};

}  // namespace game::test
