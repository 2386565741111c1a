#pragma once
// The real shell run headless with the popups registered: the run-long managers in a start-up
// scene of their own, then a mini-game scene with a navigator, a plain in-game form and the
// popups' scene link. Ads and analytics are the platform stand-ins with short ad times.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "ads/remote_defaults.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/services/analytics.h"
#include "platform/services/services.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"
#include "shell/minigame_session.h"
#include "shell/popups/popup_endgame.h"
#include "shell/popups/popup_revive.h"
#include "shell/popups/popup_winall.h"
#include "shell/popups/register_popups.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"
#include "shell/shell_scenes.h"

#include "tests/support/running_shell_test.h"
#include "tests/support/shell_harness.h"

namespace game::test {

// A stand-in for the rating popup that counts its showings.
class CountingRatePopup : public PopupBase {
  public:
    void Show() override {
        PopupBase::Show();
        ++shown;
    }
    int shown = 0;
};

class PlainForm : public FormBase {};

class PopupTest : public RunningShellTest<60> {
  public:
    // The catalogue of the tests: three levels, the scenes registered below.
    static constexpr const char* kLevels[] = {"RedLightGreenLight_reskin", "Tachkeo_reskin",
                                              "TugOfWar_Reskin"};

    void SetUp() override {
        dataDir = MakeTempDataDir("sd-popups");
        Hooks() = {};
        settings.ads.initSeconds = 0.05;
        settings.ads.loadSeconds = 0.1;
        settings.ads.showSeconds = 0.5;
        settings.remoteConfig.delaySeconds = 0.05;
    }
    void TearDown() override {
        if (running) running->SendApplicationQuit();
        running.reset();
        Hooks() = {};
        std::filesystem::remove_all(dataDir);
    }

    // Starts the managers, lets the ads load, then opens the scene of the saved level after
    // `prepare` has adjusted the record.
    void Launch(const std::function<void(GameSave&)>& prepare = {}) {
        running = std::make_unique<engine::Engine>();
        InstallShellSubsystems(*running, dataDir, settings, true);
        if (beforeUi) beforeUi(*running);
        engine::UiSystem::Install(*running);
        RegisterShellPopups(*running);
        running->templates().Register("Popup_Rate", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& go = w.CreateObject("rate");
            go.AddComponent<CountingRatePopup>();
            return go;
        });
        for (const char* level : kLevels) {
            running->scenes().Register(level, [this](engine::World& w) { BuildGameScene(w); });
        }
        running->scenes().Register(std::string(kSceneHome),
                                   [this](engine::World& w) { BuildGameScene(w); });
        running->scenes().Register("Boot", [](engine::World& w) { BuildRunLongManagers(w); });
        ASSERT_TRUE(running->LoadSceneNow("Boot"));
        Run(1.0);  // save loaded, ad SDK started, first ads loaded
        ASSERT_TRUE(DataManager::ins && DataManager::ins->isLoaded);
        ASSERT_EQ(GameManager::ins->listMiniGame.size(), 3u);
        GameManager::ins->isFirstOpen_FormHome = true;  // scenes show their form at once
        GameManager::ins->isSkipAds = skipAds;
        if (prepare) prepare(save());
        ASSERT_TRUE(running->LoadSceneNow(kLevels[save().level]));
        Run(0.1);
    }

    void BuildGameScene(engine::World& w) {
        const SceneUi scene = BuildSceneNavigator(w);
        engine::GameObject& formObject = w.CreateObject("Form", &scene.formCanvas);
        PlainForm& form = formObject.AddComponent<PlainForm>();
        scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
        scene.navigator.form_GamePlay = scene.navigator.formCurrent;
        MiniGameSession& session = scene.navigator.session();
        session.SetRank(top);
        session.onRevivePopupOpened = [this] { ++soundsPaused; };
        session.onRevivePopupClosed = [this, &session] {
            ++soundsResumed;
            reborn = session.revives();
        };
    }

    Popup_EndGame* endGame() { return static_cast<Popup_EndGame*>(nav().popup_EndGame.Get()); }
    Popup_Revive* revive() { return static_cast<Popup_Revive*>(nav().popup_Revive.Get()); }
    Popup_WinAll* winAll() { return static_cast<Popup_WinAll*>(nav().popup_WinAll.Get()); }
    int RateShown() {
        auto* rate = static_cast<CountingRatePopup*>(nav().popup_Rate.Get());
        return rate ? rate->shown : 0;
    }
    static bool Shows(const PopupBase* popup) {
        return popup != nullptr && popup->gameObject().activeSelf();
    }
    static std::string TextOf(const engine::Ref<engine::Text>& label) {
        return label ? label->text : std::string("<none>");
    }

    bool skipAds = false;
    int top = 0;
    int soundsPaused = 0, soundsResumed = 0, reborn = 0;
};

}  // namespace game::test
