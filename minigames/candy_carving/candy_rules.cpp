/*
 * Decides the game's outcomes from plain numbers: functions without state, so each result depends
 * on the arguments alone.
 */
#include "minigames/candy_carving/candy_rules.h"

#include <algorithm>

#include <fmt/format.h>

namespace game::candy {

int DeadCount(int victoryAllCount) {
    return victoryAllCount > 0 ? 2 : 3;
}

int ClockStart(int victoryAllCount) {
    return victoryAllCount > 0 ? 20 : 30;
}

std::string ClockText(int seconds) {
    return fmt::format("00:{:02}", std::clamp(seconds, 0, 99));
}

CandyState StateFor(int missCount, int deadCount, CandyState current) {
    // Tested before the crack looks, so with deadCount 2 a second miss gives Broken; with
    // deadCount 3 it goes on to Crack2.
    if (missCount >= deadCount) return CandyState::Broken;
    if (missCount <= 0) return CandyState::Full;
    if (missCount == 1) return CandyState::Crack1;
    if (missCount == 2 && deadCount == 3) return CandyState::Crack2;
    return current;
}

BreakOutcome AfterBreak(int secondsLeft, bool canShowRevive, bool isEnd) {
    if (secondsLeft >= 3) return canShowRevive ? BreakOutcome::Revive : BreakOutcome::Nothing;
    return isEnd ? BreakOutcome::Nothing : BreakOutcome::Loss;
}

int CandyIndexFor(int victoryAllCount, int draw) {
    if (victoryAllCount < 0) return -1;
    // A draw out of range is clamped: season 1 with draw 5 gives 3 + 2 = 5.
    const int pick = std::clamp(draw, 0, 2);
    return victoryAllCount == 0 ? pick : 3 + pick;
}

}  // namespace game::candy
