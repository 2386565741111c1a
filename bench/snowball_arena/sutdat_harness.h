#pragma once
// The snowball arena run headless for the bench and the win-rate sweep: the run-long managers,
// stand-in end-of-game and revive popups (the revive popup revives at once, once per match,
// like the autoplay run does), and the scene loaded with a chosen pilot, seed and season.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/minigame_boot.h"
#include "minigames/snowball_arena/module.h"
#include "minigames/snowball_arena/sutdat_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/minigame_session.h"
#include "shell/popups.h"

namespace game::bench_sutdat {

struct Outcome {
    bool decided = false;
    bool win = false;
    int revivesOffered = 0;
};

inline Outcome& Result() {
    static Outcome outcome;
    return outcome;
}

class EndGame : public PopupEndGameBase {
  public:
    void Show() override {
        PopupBase::Show();
        if (!Result().decided) {
            Result().decided = true;
            Result().win = isWin;
        }
    }
};

class Revive : public PopupReviveBase {
  public:
    void Show() override {
        PopupBase::Show();
        ++Result().revivesOffered;
        if (Result().revivesOffered == 1 && actionRevive) {
            const auto action = actionRevive;
            if (MiniGameSession* session = MiniGameSession::Current()) session->ReviveClosed(true);
            Close(false);
            action();
        } else {
            GiveUp();
        }
    }
    // Giving up ends the match as a loss, as the shell's popup does.
    void GiveUp() override {
        if (MiniGameSession* session = MiniGameSession::Current()) session->ReviveClosed(false);
        Close(true);
        if (MiniGameSession* session = MiniGameSession::Current()) session->ReportLoss();
    }
};

class Harness {
  public:
    static constexpr double kFrame = 1.0 / 90.0;

    // `beforeScene` runs once the engine and its subsystems exist (a renderer).
    bool Launch(Pilot pilot, unsigned seed, int season,
                const std::function<void(engine::Engine&)>& beforeScene = {}) {
        Result() = {};
        engine::Random::Global().Seed(seed);
        engine::Screen::Set(540, 960);
        dir_ = std::filesystem::temp_directory_path() /
               ("sd-sutdat-bench-" + std::to_string(seed) + "-" + std::to_string(season));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine = std::make_unique<engine::Engine>();
        auto store = engine::PreferenceStore::Open(dir_);
        if (!store) return false;
        if (beforeScene) beforeScene(*engine);
        engine->templates().Register("Popup_EndGame", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& o = w.CreateObject("Popup_EndGame");
            o.AddComponent<EndGame>();
            return o;
        });
        engine->templates().Register("Popup_Revive", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& o = w.CreateObject("Popup_Revive");
            o.AddComponent<Revive>();
            return o;
        });
        bench::BootMiniGameBench(*engine, std::move(*store), kFrame, {.navigation = false});
        DataManager::ins->gameSave.victoryAllCount = season;
        const MiniGameModule modules[] = {MiniGameModule_snowball_arena()};
        RegisterMiniGames(*engine, modules, pilot);
        return engine->LoadSceneNow("SutDat_Reskin") && Sut_Dat_GameController::instance;
    }

    // Plays until the end popup opens or `limit` seconds pass.
    Outcome Play(double limit) {
        for (int i = 0, n = static_cast<int>(limit / kFrame); i < n && !Result().decided; ++i) {
            engine->Frame(kFrame);
        }
        return Result();
    }

    ~Harness() {
        if (engine) engine->SendApplicationQuit();
        engine.reset();
        std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<engine::Engine> engine;

  private:
    std::filesystem::path dir_;
};

}  // namespace game::bench_sutdat
