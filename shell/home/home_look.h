#pragma once
// The looks of the home screen's figures: the player's from the worn hair and body skins and
// the contestant number, the AI contestants' in the tracksuit green with their own numbers.

#include <string>

#include "platform/anim/humanoid_rig.h"
#include "shell/core/game_save.h"

namespace game {

// Hair index picks a hair colour and style, body index a shirt and trousers colour (both wrap
// around their tables, negative indices count as 0); the number is user_number.
engine::HumanoidLook PlayerLook(const GameSave& save);
// The contestant look for the i-th AI figure, with a number that never equals `playerNumber`.
engine::HumanoidLook ContestantLook(int index, int playerNumber);
// Contestant numbers are printed with three digits: 7 -> "007".
std::string ContestantNumberText(int number);

}  // namespace game
