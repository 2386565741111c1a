#pragma once
// The mini-game contract as one object: the scene's mini-game reports its win, loss, revive
// request and the player's rank here, and the end-of-game popup, the revive popup and analytics
// read them from here. Each scene's navigator owns one (SceneManager::session()).
//
// The first result sticks: a win or a loss reported after the result was decided (a death
// after the win, a clock running out during a finish) is ignored and logged, so no popup opens
// over another. A revive may only be asked for while the result is open.

#include <functional>
#include <string_view>

namespace game {

enum class MiniGameOutcome : int { Playing = 0, Won = 1, Lost = 2 };

class MiniGameSession {
  public:
    // The current scene's session, or nullptr when the scene has no navigator.
    static MiniGameSession* Current();

    // --- reported by the mini-game
    // Opens the end-of-game popup as a win (first report only).
    void ReportWin();
    // Opens the end-of-game popup as a loss (first report only).
    void ReportLoss();
    // The player died and may come back: opens the revive popup, which runs `restore` when the
    // player revives and otherwise ends the game as a loss. False (and nothing opens) when the
    // result is already decided or a revive popup is already open.
    bool RequestRevive(std::function<void()> restore);
    // The player's finishing rank (1 = first); below 1 means no rank.
    void SetRank(int rank);

    // --- what the scene offers the shell's popups (each may stay empty)
    // The revive popup opened / closed: pause and resume the game's looping sounds.
    std::function<void()> onRevivePopupOpened;
    std::function<void()> onRevivePopupClosed;

    // --- read by the shell
    MiniGameOutcome outcome() const { return outcome_; }
    bool decided() const { return outcome_ != MiniGameOutcome::Playing; }
    bool reviving() const { return reviving_; }
    int rank() const { return rank_; }
    int revives() const { return revives_; }

    // Called by the shell's popups and navigator, not by mini-games.
    void MarkDecided(bool isWin);
    void MarkReviving() { reviving_ = true; }
    void ReviveClosed(bool revived);

  private:
    bool Refuse(std::string_view what) const;

    MiniGameOutcome outcome_ = MiniGameOutcome::Playing;
    bool reviving_ = false;
    int rank_ = 0;
    int revives_ = 0;
};

}  // namespace game
