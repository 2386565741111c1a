#pragma once
// What a result does to the save record, kept apart from the popups so the rules can be checked
// on a plain record: the level's result marker, the level advance, the counters, lent skins and
// the season wrap. None of these save; the popup that applies them saves once afterwards.

#include <vector>

#include "shell/core/game_save.h"

namespace game {

struct Data_Skin;

// Base rewards of the end-of-game popup and the season bonus.
inline constexpr int kGoldWin = 200;
inline constexpr int kGoldLose = 15;
inline constexpr int kPiggyPerWin = 10;
inline constexpr int kSeasonBonus = 1900;
inline constexpr int kMultiRewardEndGame = 5;  // the five-fold reward of a result
inline constexpr int kMultiRewardWinAll = 3;   // the three-fold season bonus

// Takes back every skin lent for one game (amountVideAds above 0): the count goes to 0 and the
// skin is locked again; a worn one is replaced by skin 0. Skins are taken back whether worn or
// not, so a lent skin never stays owned for good. Returns true when anything changed.
bool TakeBackLentSkins(GameSave& save);

// The current level was won. Marks it won, counts the win, moves on to the next level (the last
// level stays the current one until the season wraps), resets the level's death count, raises
// `levelMax` and fills the piggy bank. Returns true when the won level was the last one of the
// catalogue, that is the season is complete.
bool ApplyWin(GameSave& save, int catalogueSize, int& levelMax);

// The current level was lost: marks it lost.
void ApplyLoss(GameSave& save);

// A lost level is skipped by watching an ad: marked skipped, then the same advance as a win
// (without the win count and the piggy bank). Returns true when it was the last level.
bool ApplySkip(GameSave& save, int catalogueSize, int& levelMax);

// Closes a season: counts it, picks the VIP hair offer, resets the level and the piggy bank.
// Returns the season bonus (the piggy bank before the reset plus the fixed sum), which the caller
// pays; paying saves the record, so the whole wrap reaches the disk in one write.
int ApplySeasonWrap(GameSave& save, const std::vector<int>& vipHair,
                    const std::vector<Data_Skin>& hairCatalogue);

// The first VIP hair (in catalogue order) that is still locked and fits the player's gender, or
// -1 when there is none.
int FirstOfferableVipHair(const GameSave& save, const std::vector<int>& vipHair,
                          const std::vector<Data_Skin>& hairCatalogue);

// Whether `level` is the last position of a catalogue of `catalogueSize` levels.
bool IsLastLevel(int level, int catalogueSize);

}  // namespace game
