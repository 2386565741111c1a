#pragma once
// What the scene tests of every mini-game share: stand-in end-of-game and revive popups that
// record what the mini-game asked for, an engine with the layers a mini-game scene uses (over a
// preference store in the test's folder, silent audio, scripted input), the run-long managers
// made as the start-up scene makes them, and the fixture that holds them and runs frames.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/popups.h"

namespace game::test {

// Records every opening of the end-of-game popup.
class StubEndGame : public PopupEndGameBase {
  public:
    static inline int shows = 0;
    static inline bool win = false;
    static inline double shownAt = -1;  // a test may note when it showed
    void Show() override {
        PopupBase::Show();
        ++shows;
        win = isWin;
    }
    static void Reset() {
        shows = 0;
        win = false;
        shownAt = -1;
    }
};

// Records every opening of the revive popup and keeps the revive action.
class StubRevive : public PopupReviveBase {
  public:
    static inline int shows = 0;
    static inline std::function<void()> lastAction;
    void Show() override {
        PopupBase::Show();
        ++shows;
        lastAction = actionRevive;
    }
    void GiveUp() override { Close(true); }
    static void Reset() {
        shows = 0;
        lastAction = nullptr;
    }
};

// A new engine over the preference store in `dataDir`, with input (scripted too), silent audio,
// physics, navigation, tweens and animation installed. The caller installs the UI layer (after
// anything that must come before it, such as a renderer for pictures).
inline std::unique_ptr<engine::Engine> NewMiniGameEngine(const std::filesystem::path& dataDir) {
    auto running = std::make_unique<engine::Engine>();
    auto store = engine::PreferenceStore::Open(dataDir);
    EXPECT_TRUE(store) << "cannot open the test's data folder " << dataDir;
    if (store) engine::Preferences::Install(*running, std::move(*store));
    engine::InputSystem::Install(*running);
    engine::ScriptedInput::Install(*running);
    engine::AudioSystem::Install(*running, {engine::AudioBackend::Null, {}});
    engine::PhysicsWorld::Install(*running);
    engine::NavMeshSystem::Install(*running);
    engine::TweenManager::Install(*running);
    engine::AnimationSystem::Install(*running);
    engine::RegisterHumanoidClips();
    return running;
}

// The end-of-game and revive popup templates as the stand-ins `EndGame` and `Revive`.
template <typename EndGame = StubEndGame, typename Revive = StubRevive>
void RegisterStubPopups(engine::Engine& running) {
    running.templates().Register("Popup_EndGame", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& o = w.CreateObject("Popup_EndGame");
        o.AddComponent<EndGame>();
        return o;
    });
    running.templates().Register("Popup_Revive", [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& o = w.CreateObject("Popup_Revive");
        o.AddComponent<Revive>();
        return o;
    });
}

// A mini-game's scene test: a fresh data folder "/tmp/sd-<name>-scene-XXXXXX", the stand-in
// popups' records cleared and a 540x960 screen before each test; the engine dropped and the
// folder removed after it.
template <typename EndGame = StubEndGame, typename Revive = StubRevive>
class MiniGameSceneTest : public ::testing::Test {
  public:
    static constexpr double kFrame = 1.0 / 90.0;

    explicit MiniGameSceneTest(std::string_view name) : name_(name) {}

    void SetUp() override {
        std::string pattern = "/tmp/sd-" + name_ + "-scene-XXXXXX";
        dataDir = mkdtemp(pattern.data());
        EndGame::shows = 0;
        EndGame::win = false;
        Revive::shows = 0;
        Revive::lastAction = nullptr;
        engine::Screen::Set(540, 960);
    }
    void TearDown() override {
        Revive::lastAction = nullptr;
        running.reset();
        std::filesystem::remove_all(dataDir);
    }

    // A new engine (NewMiniGameEngine), `beforeUi` (services, a renderer for pictures), the UI
    // layer, the stand-in popups, and the run-long managers made as the start-up scene makes
    // them on the first launch (the scene's form shows at once); `managers` may set them up
    // before they wake. Then one frame.
    void StartShell(const std::function<void(engine::Engine&)>& beforeUi = {},
                    const std::function<void(GameManager&, DataManager&)>& managers = {}) {
        running = NewMiniGameEngine(dataDir);
        if (beforeUi) beforeUi(*running);
        engine::UiSystem::Install(*running);
        RegisterStubPopups<EndGame, Revive>(*running);
        {
            engine::World::AwakeBatch batch(running->world());
            engine::GameObject& go = running->world().CreateObject("GameManager");
            GameManager& gm = go.AddComponent<GameManager>();
            gm.isFirstOpen_FormHome = true;
            DataManager& dm = go.AddComponent<DataManager>();
            if (managers) managers(gm, dm);
            running->world().DontDestroyOnLoad(go);
        }
        running->Frame(kFrame);
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
            running->Frame(kFrame);
    }
    // Runs until `done` holds or `limit` seconds have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kFrame); i < n; ++i) {
            if (done()) return true;
            running->Frame(kFrame);
        }
        return done();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> running;

  private:
    std::string name_;
};

}  // namespace game::test
