/*
 * Keeps the result of the running mini-game and lets only the first report count. Wins, losses and
 * revive requests pass through Refuse, which turns them away once a result stands or while the
 * revive popup is open; what gets through goes to the navigator's popups. ReviveClosed ends the
 * waiting, after which reports count again unless a result was set.
 */
#include "shell/minigame_session.h"

#include <utility>

#include "platform/core/log.h"
#include "shell/scene_manager.h"

namespace game {

MiniGameSession* MiniGameSession::Current() {
    SceneManager* navigator = SceneManager::ins.Get();
    return navigator != nullptr ? &navigator->session() : nullptr;
}

bool MiniGameSession::Refuse(std::string_view what) const {
    if (!decided() && !reviving_) return false;
    engine::Log::Info("mini-game: {} ignored, the result is already {}", what,
                      reviving_ ? "waiting on the revive popup"
                                : (outcome_ == MiniGameOutcome::Won ? "a win" : "a loss"));
    return true;
}

void MiniGameSession::ReportWin() {
    if (Refuse("a win")) return;
    if (SceneManager* navigator = SceneManager::ins.Get())
        navigator->ShowPopup_EndGame(true, false);
    MarkDecided(true);  // also without a navigator: the result stays decided
}

void MiniGameSession::ReportLoss() {
    if (Refuse("a loss")) return;
    if (SceneManager* navigator = SceneManager::ins.Get()) {
        navigator->ShowPopup_EndGame(false, false);
    }
    MarkDecided(false);
}

bool MiniGameSession::RequestRevive(std::function<void()> restore) {
    if (Refuse("a revive request")) return false;
    SceneManager* navigator = SceneManager::ins.Get();
    if (navigator == nullptr) return false;
    navigator->ShowPopup_Revive(std::move(restore));
    // Nothing in this method sets reviving_, so the answer tells whether it was on after
    // ShowPopup_Revive returned.
    return reviving_;
}

void MiniGameSession::SetRank(int rank) {
    rank_ = rank;
}

void MiniGameSession::MarkDecided(bool isWin) {
    reviving_ = false;
    // The first result stays: a repeated call can clear the waiting state but can't turn a win
    // into a loss.
    if (!decided()) outcome_ = isWin ? MiniGameOutcome::Won : MiniGameOutcome::Lost;
}

void MiniGameSession::ReviveClosed(bool revived) {
    if (!reviving_) return;
    reviving_ = false;
    if (revived) revives_ += 1;
}

}  // namespace game
