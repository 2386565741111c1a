#pragma once
// A Move Stop Move scene in a headless run of the shell: the run-long managers as the start-up
// scene makes them, stand-in end-of-game and revive popups that record what the mini-game
// asked for, the navigation layer, and the scene loaded by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "minigames/move_stop_move/module.h"
#include "minigames/move_stop_move/msm_enemy.h"
#include "minigames/move_stop_move/msm_form.h"
#include "minigames/move_stop_move/msm_game_manager.h"
#include "minigames/move_stop_move/msm_player.h"
#include "minigames/move_stop_move/msm_select_weapon.h"
#include "minigames/move_stop_move/msm_weapons.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/tween_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/ui_system.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/minigame_session.h"
#include "shell/popups.h"
#include "shell/scene_manager.h"

namespace game::test {

class MsmStubEndGame : public PopupEndGameBase {
  public:
    static inline int shows = 0;
    static inline bool win = false;
    void Show() override {
        PopupBase::Show();
        ++shows;
        win = isWin;
    }
};

// Records the revive offers; giving up ends the game as a loss, as the shell's popup does.
class MsmStubRevive : public PopupReviveBase {
  public:
    static inline int shows = 0;
    static inline std::function<void()> lastAction;
    void Show() override {
        PopupBase::Show();
        ++shows;
        lastAction = actionRevive;
        if (MiniGameSession* session = MiniGameSession::Current()) {
            if (session->onRevivePopupOpened) session->onRevivePopupOpened();
        }
    }
    static void Closed(bool revived) {
        if (MiniGameSession* session = MiniGameSession::Current()) {
            session->ReviveClosed(revived);
            if (session->onRevivePopupClosed) session->onRevivePopupClosed();
        }
    }
    void GiveUp() override {
        Close(true);
        Closed(false);
        if (SceneManager::ins) SceneManager::ins->ShowPopup_EndGame(false, true);
    }
    // Revives as the shell's popup does after the advertisement: closes, then restores.
    static bool Accept() {
        auto* self = SceneManager::ins
                         ? dynamic_cast<MsmStubRevive*>(SceneManager::ins->popup_Revive.Get())
                         : nullptr;
        if (self == nullptr || !self->gameObject().activeSelf() || !self->actionRevive)
            return false;
        std::function<void()> action = self->actionRevive;
        self->Close(true);
        Closed(true);
        action();
        return true;
    }
    static void Refuse() {
        if (auto* self = SceneManager::ins
                             ? dynamic_cast<MsmStubRevive*>(SceneManager::ins->popup_Revive.Get())
                             : nullptr) {
            self->GiveUp();
        }
    }
};

class MsmSceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 90.0;

    void SetUp() override {
        char pattern[] = "/tmp/sd-msm-scene-XXXXXX";
        dataDir = mkdtemp(pattern);
        MsmStubEndGame::shows = 0;
        MsmStubEndGame::win = false;
        MsmStubRevive::shows = 0;
        MsmStubRevive::lastAction = nullptr;
        engine::Screen::Set(540, 960);
    }
    void TearDown() override {
        MsmStubRevive::lastAction = nullptr;
        running.reset();
        std::filesystem::remove_all(dataDir);
    }

    // `firstMatch` false marks the first weapon choice as made in an earlier match.
    // `beforeScene` runs once the engine and its subsystems exist (a renderer, for pictures).
    void Launch(const std::string& scene, Pilot pilot = Pilot::Person, std::uint64_t seed = 11,
                bool firstMatch = false, int seasons = 0,
                const std::function<void(engine::Engine&)>& beforeScene = {}) {
        engine::Random::Global().Seed(seed);
        running = std::make_unique<engine::Engine>();
        auto store = engine::PreferenceStore::Open(dataDir);
        ASSERT_TRUE(store);
        engine::Preferences::Install(*running, std::move(*store));
        if (!firstMatch) engine::PlayerPrefs::SetInt(kFirstMoveKey, 1);
        engine::InputSystem::Install(*running);
        engine::ScriptedInput::Install(*running);
        engine::AudioSystem::Install(*running, {engine::AudioBackend::Null, {}});
        engine::PhysicsWorld::Install(*running);
        engine::NavMeshSystem::Install(*running);
        engine::TweenManager::Install(*running);
        engine::AnimationSystem::Install(*running);
        engine::RegisterHumanoidClips();
        if (beforeScene) beforeScene(*running);
        engine::UiSystem::Install(*running);
        running->templates().Register("Popup_EndGame", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& o = w.CreateObject("Popup_EndGame");
            o.AddComponent<MsmStubEndGame>();
            return o;
        });
        running->templates().Register("Popup_Revive", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& o = w.CreateObject("Popup_Revive");
            o.AddComponent<MsmStubRevive>();
            return o;
        });
        {
            engine::World::AwakeBatch batch(running->world());
            engine::GameObject& go = running->world().CreateObject("GameManager");
            GameManager& gm = go.AddComponent<GameManager>();
            gm.isFirstOpen_FormHome = true;
            DataManager& dm = go.AddComponent<DataManager>();
            dm.gameSave.victoryAllCount = seasons;
            running->world().DontDestroyOnLoad(go);
        }
        running->Frame(kFrame);
        const MiniGameModule modules[] = {MiniGameModule_move_stop_move()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow(scene));
        ASSERT_TRUE(Move_GameManager::Ins);
        running->Frame(kFrame);  // Start: enemies spawned, the choice shown
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
            running->Frame(kFrame);
    }
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0, n = static_cast<int>(limit / kFrame); i < n; ++i) {
            if (done()) return true;
            running->Frame(kFrame);
        }
        return done();
    }

    // Takes the free weapon and taps to fight, as a player does.
    void ChooseFreeAndStart() {
        script().ClickElement("BtnPlay0");
        Run(0.1);
        ASSERT_TRUE(manager().canReady);
        script().ClickElement("TapToFight");
        Run(0.1);
        ASSERT_TRUE(manager().isStartGame);
    }

    Move_GameManager& manager() { return *Move_GameManager::Ins; }
    Move_PlayerController& player() { return *Move_PlayerController::Ins; }
    MsmGamePlayForm& form() { return *manager().form; }
    Move_SelectWeapon_2& panel() { return *manager().selectWeaponObj2; }
    engine::ScriptedInput& script() { return *running->Get<engine::ScriptedInput>(); }
    std::vector<Move_EnemyController*> Enemies() {
        std::vector<Move_EnemyController*> out;
        for (std::size_t i = 1; i < manager().listEnemy.size(); ++i)
            out.push_back(manager().EnemyAt(static_cast<int>(i)));
        return out;
    }
    // Weapons in the air (only the bots' with `botsOnly`).
    int FlyingProjectiles(bool botsOnly = false) {
        int n = 0;
        manager().ForEachProjectile([&](const Move_DamageEntity& p) {
            n += p.gameObject().activeSelf() && p._isMove && !(botsOnly && p.playerWeapon) ? 1 : 0;
        });
        return n;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> running;
};

}  // namespace game::test
