#pragma once
// The glass-bridge scene in a headless run of the shell: the run-long managers made as the
// start-up scene makes them, stand-in end-of-game and revive popups that record what the
// mini-game asked for, and the scene built from settings the test may change first.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ads/max_manager.h"
#include "minigames/glass_bridge/autopilot.h"
#include "minigames/glass_bridge/glass_bots.h"
#include "minigames/glass_bridge/glass_bridge.h"
#include "minigames/glass_bridge/glass_events.h"
#include "minigames/glass_bridge/glass_hub.h"
#include "minigames/glass_bridge/glass_player.h"
#include "minigames/glass_bridge/glass_rules.h"
#include "minigames/glass_bridge/glass_scene.h"
#include "minigames/glass_bridge/glass_ui.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/kit/minigame_module.h"
#include "shell/popups.h"
#include "tests/support/minigame_scene_test.h"

namespace game::test {

using GlassStubEndGame = StubEndGame;
using GlassStubRevive = StubRevive;

inline constexpr const char* kGlassTestScene = "GlassGameAddAsset_reskin";

class GlassSceneTest : public MiniGameSceneTest<GlassStubEndGame, GlassStubRevive> {
  protected:
    GlassSceneTest() : MiniGameSceneTest("glass") {}

    void SetUp() override {
        MiniGameSceneTest::SetUp();
        GlassGame3::UserData::Forget();
        settings.timeLimit = 60.0f;
    }
    void TearDown() override {
        MiniGameSceneTest::TearDown();
        GlassGame3::UserData::Forget();
    }

    // The engine and the run-long managers, without a scene yet.
    void Boot(int seed = 11) {
        engine::Random::Global().Seed(static_cast<std::uint64_t>(seed));
        StartShell({}, [&](GameManager& gm, DataManager&) {
            gm.isSkipAds = skipAds;
            if (withAdManager) gm.gameObject().AddComponent<MaxManager>();
        });
        running->scenes().Register("Empty", [](engine::World&) {});
        GlassSceneTest* self = this;
        running->scenes().Register(kGlassTestScene, [self](engine::World& world) {
            GlassGame3::GlassSceneParts parts = GlassGame3::BuildGlassScene(
                world, self->settings, FormUI::GlassGameAddAsset_reskin);
            if (self->pilot == Pilot::Autopilot) {
                auto& ap = parts.hub->gameObject().AddComponent<GlassGame3::GlassAutopilot>();
                ap.scheme = self->swipe;
            } else if (self->pilot == Pilot::Careless) {
                parts.hub->gameObject().AddComponent<GlassGame3::GlassCarelessPlayer>();
            }
        });
    }

    // Boots, sets the season and the tutorial flag, and loads the scene.
    void Launch(int seasons = 0, bool tutorialDone = true, int seed = 11) {
        Boot(seed);
        if (tutorialDone) engine::PlayerPrefs::SetString(GlassGame3::kKeyTutorial, "done");
        DataManager::ins->gameSave.victoryAllCount = seasons;
        ASSERT_TRUE(running->LoadSceneNow(kGlassTestScene));
        running->Frame(kFrame);
        ASSERT_NE(hub(), nullptr);
    }

    // A tap on open screen: the first touch starts the play, which begins a second later.
    void StartPlay() {
        script().Tap({270, 200});
        ASSERT_TRUE(RunUntil([this] { return hub()->canStartGame; }, 3.0));
    }

    // Puts the player just above a point and lets it drop there.
    void DropPlayerAt(engine::Vec3 at) {
        GlassGame3::ManagePlayerGlass& p = player();
        p.transform().SetPosition(at + engine::Vec3{0, 0.6f, 0});
        if (auto* rb = p.body.Get()) rb->SetVelocity({0, 0, 0});
    }

    GlassGame3::GlassGameHandle* hub() { return GlassGame3::GlassGameHandle::Instance(); }
    GlassGame3::ManagePlayerGlass& player() { return *GlassGame3::ManagePlayerGlass::Instance(); }
    GlassGame3::ManageUIGlass& ui() { return *GlassGame3::ManageUIGlass::Instance(); }
    GlassGame3::GenGlass& gen() { return *GlassGame3::GenGlass::Instance(); }
    GlassGame3::GlassGamePlayForm& form() { return *ui().form; }
    GlassGame3::ManageGlassObj& pair(int k) { return *gen().pairs[static_cast<std::size_t>(k)]; }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }

    GlassSettings settings;
    Pilot pilot = Pilot::Person;
    bool skipAds = false;
    bool withAdManager = false;
    int swipe = -1;  // the autopilot's scheme: -1 as the seed draws it, 0 joystick, 1 swipe
};

}  // namespace game::test
