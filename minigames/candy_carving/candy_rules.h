#pragma once
// The rules of candy carving that need no scene: the misses that break the candy, the clock's
// length and text, what the candy looks like after a number of misses, what a broken candy
// leads to, and which candy a season plays. The components call these so the numbers live in
// one place.

#include <string>

namespace game {

namespace candy {

// Misses that break the candy: three on the first tour, two on every later one.
int DeadCount(int victoryAllCount);
// Seconds on the clock at the start: 30 on the first tour, 20 afterwards.
int ClockStart(int victoryAllCount);
// "00:" and the seconds in two digits ("00:30", "00:09"); below zero shows "00:00".
std::string ClockText(int seconds);

// The candy's look after `missCount` misses, or Broken once the misses reach `deadCount`.
enum class CandyState { Full = 0, Crack1 = 1, Crack2 = 2, Broken = 3 };
// 0 misses: whole; 1: cracked once; 2 while three misses break it: cracked twice; at or above
// `deadCount`: broken. Any other count keeps the look it has (`current`).
CandyState StateFor(int missCount, int deadCount, CandyState current);

// What a broken candy leads to.
enum class BreakOutcome { Revive, Loss, Nothing };
// With `secondsLeft` 3 or more and a revive still on offer: the revive popup. With 2 or less
// and the attempt not yet over: a loss. Otherwise nothing more happens.
BreakOutcome AfterBreak(int secondsLeft, bool canShowRevive, bool isEnd);

// The candy a season plays, from a draw in [0, 3): the draw itself in the first season, 3 more
// later; -1 (none) for a negative season count.
int CandyIndexFor(int victoryAllCount, int draw);

}  // namespace candy
}  // namespace game
