#pragma once
// The real shell run headless with the skin popup registered: the run-long managers in a
// start-up scene, then a home scene with a navigator, a plain home form and the player's
// figure "MyPlayerHome" wearing its saved skins. Ads are the platform stand-ins, fast.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/firebase_manager.h"
#include "ads/max_manager.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/core/shell_hooks.h"
#include "shell/scene_manager.h"
#include "shell/scene_setup.h"
#include "shell/shell_scenes.h"
#include "shell/skins/popup_skin.h"
#include "shell/skins/register_skins.h"
#include "tests/support/running_shell_test.h"
#include "tests/support/shell_harness.h"

namespace game::test {

class PlainHomeForm : public FormBase {};

class SkinPopupTest : public RunningShellTest<60> {
  public:
    void SetUp() override {
        dataDir = MakeTempDataDir("sd-skins");
        Hooks() = {};
        settings = FastServiceSettings();
        settings.ads.showSeconds = 0.5;
        Popup_Skin::onSkinPopup = [this](bool open) { cameraMoves.push_back(open); };
    }
    void TearDown() override {
        if (running) running->SendApplicationQuit();
        running.reset();
        Hooks() = {};
        Popup_Skin::onSkinPopup = nullptr;
        std::filesystem::remove_all(dataDir);
    }

    // Starts the managers, lets the ads load, adjusts the record, opens the home scene and the
    // skin popup.
    void Launch(const std::function<void(GameSave&)>& prepare = {}) {
        running = std::make_unique<engine::Engine>();
        InstallShellSubsystems(*running, dataDir, settings, true);
        if (beforeUi) beforeUi(*running);
        engine::UiSystem::Install(*running);
        RegisterSkinsPopup(*running);
        running->scenes().Register(std::string(kSceneHome),
                                   [this](engine::World& w) { BuildHome(w); });
        running->scenes().Register("Boot", [](engine::World& w) { BuildRunLongManagers(w); });
        ASSERT_TRUE(running->LoadSceneNow("Boot"));
        Run(1.0);
        ASSERT_TRUE(DataManager::ins && DataManager::ins->isLoaded);
        GameManager::ins->isFirstOpen_FormHome = true;
        GameManager::ins->isSkipAds = skipAds;
        ASSERT_GE(save().listSkins_Hair.size(), 14u);
        ASSERT_GE(save().listSkins_Body.size(), 21u);
        if (prepare) prepare(save());
        // Record what is spent, keeping the analytics manager's own hook.
        auto spend = Hooks().spendCurrency;
        Hooks().spendCurrency = [this, spend](int amount, std::string_view item) {
            spent.emplace_back(std::string(item), amount);
            if (spend) spend(amount, item);
        };
        ASSERT_TRUE(running->LoadSceneNow(std::string(kSceneHome)));
        Run(0.1);
        nav().ShowPopup_Skin();
        ASSERT_NE(popup(), nullptr);
        Run(0.1);
    }

    void BuildHome(engine::World& w) {
        const SceneUi scene = BuildSceneNavigator(w);
        engine::GameObject& formObject = w.CreateObject("Form", &scene.formCanvas);
        PlainHomeForm& form = formObject.AddComponent<PlainHomeForm>();
        scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
        scene.navigator.form_Home = scene.navigator.formCurrent;
        engine::GameObject& figure = engine::HumanoidRig::Build(w, nullptr, {}, "MyPlayerHome");
        figure.AddComponent<PlayerSkinManager>().isUser = true;
        if (withStage) {
            // The skin pose: the figure in the upper half, above the popup's panel.
            engine::GameObject& camera = w.CreateObject("Main Camera");
            camera.SetTag("MainCamera");
            camera.transform().SetPosition({0.0f, 0.9f, 4.2f});
            camera.transform().LookAt(engine::Vec3{0.0f, 0.05f, 0.0f});
            auto& cam = camera.AddComponent<engine::Camera>();
            cam.fieldOfView = 52.0f;
            cam.backgroundColor = {0.07f, 0.09f, 0.16f, 1.0f};
            engine::GameObject& light = w.CreateObject("Directional Light");
            light.transform().SetEulerAngles({50.0f, 200.0f, 0.0f});
            light.AddComponent<engine::DirectionalLight>().intensity = 1.1f;
        }
    }

    Popup_Skin* popup() { return static_cast<Popup_Skin*>(nav().popup_Skin.Get()); }
    PlayerSkinManager& home() {
        return *running->world().Find("MyPlayerHome")->GetComponent<PlayerSkinManager>();
    }

    bool skipAds = false;
    bool withStage = false;  // a camera and a light on the home scene
    std::vector<bool> cameraMoves;
    std::vector<std::pair<std::string, int>> spent;
};

}  // namespace game::test
