#pragma once
// The rules of Red Light Green Light that do not need a scene: the doll's timings, the bots'
// timers, the catching test, the kill queue, the clock text, the player's speed and facing, and
// what follows the player's death. The components call these so the numbers live in one place.

#include <string>
#include <vector>

namespace game {

// Animation states of a contestant; their names are also the animator parameter names.
enum class Ani_State {
    None = 0,
    Idle = 1,
    Run = 2,
    Dead = 3,
    Win = 4,
    Dance = 5,
    Attack = 6,
    Ulti = 7,
    Walk_Up = 8,
    Idle_InGame = 9,
    Pose_InGame = 10,
    Idle_Army = 11,
    Attack_Army_Pistol = 12,
    Attack_Army_AK = 13,
    Pose_InHome = 14,
};

enum class Doll_State { None = 0, TurnOff = 1, TurnOn = 2 };

namespace rlgl {

inline constexpr float kFirstTimeTurnOff = 3.8f;
inline constexpr float kTimeTurnOffMin = 2.3f;
inline constexpr float kTimeTurnOffMax = 4.0f;
inline constexpr float kSingDelay = 0.2f;      // green light: wait before the song starts
inline constexpr float kTurnGrace = 0.5f;      // red light: the head turns, nobody is caught
inline constexpr float kTimeTurnOnMin = 2.6f;  // watching window, drawn per red light
inline constexpr float kTimeTurnOnMax = 3.3f;
inline constexpr float kWinCelebration = 1.2f;  // seconds of confetti before the end popup
inline constexpr float kCatchSpeed = 2.0f;      // units per second; at or below it is standing
inline constexpr float kFirstKillDelay = 0.3f;  // after the watching window opens
inline constexpr float kNextKillDelay = 0.15f;  // between two queued contestants
inline constexpr float kDeathPopupDelay = 1.5f;
inline constexpr int kTotalPlayer = 20;
inline constexpr int kMaxPoseIdle = 10;
inline constexpr int kTimeCountdown = 30;

// Singing time of the next green light: 0.35 s shorter than the last, lengthened by 0.005 s per
// death of the player on this level, kept between 2.3 and 4 seconds.
float NextTimeTurnOff(float previous, int dieCountLevel);

// A bot's running-time percentage from a draw in -15..1: negative draws stop before the turn,
// the two others (0 and 1) run on 15 or 16 per cent past it.
int BotRunPercent(int draw);
float BotRunTime(float timeTurnOff, int percent);
// A bot's standing time for a red light from a percentage drawn in 2..35.
float BotIdleTime(float timeTurnOn, int percent);

// Whether the cone puts a contestant it sees into the kill queue.
struct CatchCheck {
    float speed = 0;
    bool isCheckAndKill = false;
    bool alreadyQueued = false;
    float localZ = 0;
    float zMin = -90;
    bool isBot = true;
    bool isUndying = false;
};
bool Catches(const CatchCheck& c);

// The kill queue: contestants caught during this red light, shot one by one.
class KillQueue {
  public:
    // A new red light: an empty queue and the delay before its first shot.
    void Reset(float firstDelay = kFirstKillDelay);
    bool Contains(int id) const;
    void Push(int id);
    bool empty() const { return ids_.empty(); }
    const std::vector<int>& ids() const { return ids_; }
    float timeDelayKill = kFirstKillDelay;
    // One physics step: while someone waits, runs the delay down and, on the step it runs out,
    // hands back the first id (and restarts the delay at 0.15 s). -1 when nobody is due.
    int Step(float dt);

  private:
    std::vector<int> ids_;
};

// "00:30" ... "00:09"; the clock never shows more than a minute.
std::string ClockText(int seconds);

enum class AfterDeath { Revive, EndGame };
// 1.5 s after the player was shot: a revive while more than one second is left on the clock.
AfterDeath ChooseAfterDeath(int timeCountdown);

// The player's facing yaw (0..360) clamped so that the player never faces backward.
float ClampPlayerYaw(float yaw);

// Running speeds in units per second for a run of `timeMove` seconds at a physics step of
// `step` seconds.
float PlayerSpeed(float step, float timeMove);
float BotSpeed(float step, float timeMove, bool slowRunner);
// Bots 3 and 8 are the slower runners.
inline bool IsSlowRunner(int idChar) {
    return idChar == 3 || idChar == 8;
}

}  // namespace rlgl
}  // namespace game
