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
#include "tests/support/minigame_scene_test.h"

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

class MsmSceneTest : public MiniGameSceneTest<MsmStubEndGame, MsmStubRevive> {
  protected:
    MsmSceneTest() : MiniGameSceneTest("msm") {}

    // `firstMatch` false marks the first weapon choice as made in an earlier match.
    // `beforeScene` runs once the engine and its subsystems exist (a renderer, for pictures).
    void Launch(const std::string& scene, Pilot pilot = Pilot::Person, std::uint64_t seed = 11,
                bool firstMatch = false, int seasons = 0,
                const std::function<void(engine::Engine&)>& beforeScene = {}) {
        engine::Random::Global().Seed(seed);
        StartShell(
            [&](engine::Engine& e) {
                if (!firstMatch) engine::PlayerPrefs::SetInt(kFirstMoveKey, 1);
                if (beforeScene) beforeScene(e);
            },
            [&](GameManager&, DataManager& dm) { dm.gameSave.victoryAllCount = seasons; });
        const MiniGameModule modules[] = {MiniGameModule_move_stop_move()};
        RegisterMiniGames(*running, modules, pilot);
        ASSERT_TRUE(running->LoadSceneNow(scene));
        ASSERT_TRUE(Move_GameManager::Ins);
        running->Frame(kFrame);  // Start: enemies spawned, the choice shown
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
};

}  // namespace game::test
