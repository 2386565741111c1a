/*
 * The compile-time numbers shared by the game's code; GameManager, for instance, takes its target
 * frame rate from here.
 */
#pragma once
// The game's fixed numbers.

namespace game {

struct Constant {
    static constexpr int frameRate = 90;
    static constexpr int timeCountdown = 30;
    static constexpr int costRevive = 200;
    static constexpr int totalPlayer = 20;
    static constexpr int maxPoseIdle = 10;
    static constexpr int moneyPlayerDie = 100;
};

}  // namespace game
