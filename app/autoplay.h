#pragma once
// --autoplay: a player of the shell. On a first launch it picks the first character on the
// loading form, presses Play on the home screen, lets each mini-game's own autopilot play (it
// only waits for the end popup), then presses Next after a win, or after a loss revives once
// by ad and otherwise presses Retry. One line per level goes to standard output:
//   level <n> <MiniGame name> win|loss
// and at the end "result: <levels won>/<levels played>". --levels N stops after N levels;
// --scene NAME plays that one mini-game once (the first-launch choice made, then straight into
// NAME). A level's result is read from the shell's state (the end popup's isWin), not from logs.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/run_options.h"
#include "platform/core/engine.h"

namespace app {

// The names of the buttons the player presses (found on screen by name).
struct AutoplayButtons {
    std::string character = "Char1";
    std::string select = "BtnSelect";
    std::vector<std::string> homePlay = {"Btn_Play"};
    // The end popup's continue after a win and retry after a loss.
    std::vector<std::string> next = {"BtnContinue", "BtnNext"};
    std::vector<std::string> retry = {"BtnRetry"};
    std::vector<std::string> reviveAds = {"BtnRevive", "BtnReviveAds"};
    std::vector<std::string> giveUp = {"BtnLoseIt"};
    std::vector<std::string> winAllContinue = {"BtnNext"};
    std::string closeAd = "BtnCloseAd";  // the X of a full-screen ad
};

// What the player does: play (press the buttons), mirror a recorded autoplay (every decision but
// no input: the replay feeds the recorded presses), or only observe and report the levels.
enum class AutoplayRole { Play, Mirror, Observe };

struct AutoplaySettings {
    AutoplayRole role = AutoplayRole::Play;
    std::optional<int> levels;  // stop after this many levels
    std::string scene;          // play only this mini-game, once
    AutoplayButtons buttons;
    double actionGap = 0.5;     // real seconds between two presses
    double homeFallback = 5.0;  // real seconds on the home screen without a Play button
    double stallSeconds = 600;  // real seconds without a result before giving up
};

class Autoplay : public engine::Subsystem {
  public:
    // Emplaces the player and joins the frame (once: a second call returns the first player).
    static Autoplay& Install(engine::Engine& engine, AutoplaySettings settings);
    Autoplay(engine::Engine& engine, AutoplaySettings settings);
    ~Autoplay() override;

    struct Level {
        int number = 0;
        std::string miniGame;
        bool won = false;
    };
    const std::vector<Level>& levels() const { return levels_; }
    int won() const;
    bool finished() const { return finished_; }
    // True when the run ended without playing what was asked (an unknown mini-game, a stall).
    bool failed() const { return failed_; }

    // Where the lines go (standard output by default; empty: nowhere).
    std::function<void(const std::string&)> print;
    // Told of each level's result as it is seen (the frame its end popup shows).
    std::function<void(const Level&)> onLevel;

    // The player's step, run once a frame.
    void Step();

  private:
    bool Press(const std::vector<std::string>& names);
    void PressBack();
    void Observe();
    bool Visible(const std::string& name) const;
    void OnNewScene();
    // Closes a finished full-screen ad by its X; true while an ad covers the screen.
    bool CloseAdWhenDone();
    void Record(bool won, const std::string& miniGame);
    void Finish(const std::string& why);
    double Now() const;

    engine::Engine& engine_;
    AutoplaySettings settings_;
    engine::HookId hook_ = 0;
    std::vector<Level> levels_;
    bool finished_ = false;
    bool failed_ = false;
    bool cheatSet_ = false;
    bool loadingRequested_ = false;
    // Per scene.
    engine::ObjectId navigator_{};
    bool characterPicked_ = false;
    bool resultRecorded_ = false;
    bool revived_ = false;
    double sceneSince_ = 0;
    double nextActionAt_ = 0;
    double lastProgress_ = 0;
};

// The player in a role that presses nothing (a replay's mirror of a recorded autoplay, or an
// observer that only reports the levels), with the run's level limits.
void InstallLevelReporter(engine::Engine& engine, const engine::RunOptions& options,
                          AutoplayRole role);

// A silent observer that only tells `onLevel` of each level's end, with no limits: a person's
// run that keeps its recording for "Save last game replay". Returns the player already there
// instead when there is one (its lines and limits stay).
Autoplay& InstallLevelWatcher(engine::Engine& engine);

// Installs the player when options.autoplay is set (else does nothing). Call it after the
// engine's subsystems are installed and before the first frame.
void InstallAutoplay(engine::Engine& engine, const engine::RunOptions& options);

}  // namespace app
