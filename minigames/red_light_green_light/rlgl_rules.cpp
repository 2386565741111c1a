/*
 * Pure calculations for the match, apart from KillQueue, which keeps the waiting ids and the delay
 * between Step calls. Reset starts a round, Push adds an id once, and Step releases ids in the
 * order they came.
 */
#include "minigames/red_light_green_light/rlgl_rules.h"

#include <algorithm>

#include <fmt/format.h>

namespace game::rlgl {

// With no deaths, 3.8 gives 3.45, then 3.1, 2.75, 2.4 and from there 2.3. At 70 deaths the two
// terms cancel out.
float NextTimeTurnOff(float previous, int dieCountLevel) {
    const float next = previous - 0.35f + 0.005f * static_cast<float>(dieCountLevel);
    return std::clamp(next, kTimeTurnOffMin, kTimeTurnOffMax);
}

int BotRunPercent(int draw) {
    return draw < 0 ? draw : draw + 15;
}

float BotRunTime(float timeTurnOff, int percent) {
    // A time of 3.8 at 15 per cent gives 3.8 + 0.57 + 0.2 = 4.57 seconds.
    return timeTurnOff + timeTurnOff * static_cast<float>(percent) / 100.0f + kSingDelay;
}

float BotIdleTime(float timeTurnOn, int percent) {
    return timeTurnOn + timeTurnOn * static_cast<float>(percent) / 100.0f + kTurnGrace;
}

bool Catches(const CatchCheck& c) {
    // Undying spares only the player; bots are caught regardless.
    return c.speed > kCatchSpeed && c.isCheckAndKill && !c.alreadyQueued && c.localZ >= c.zMin &&
           (c.isBot || !c.isUndying);
}

void KillQueue::Reset(float firstDelay) {
    ids_.clear();
    timeDelayKill = firstDelay;
}

bool KillQueue::Contains(int id) const {
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

void KillQueue::Push(int id) {
    if (!Contains(id)) ids_.push_back(id);
}

int KillQueue::Step(float dt) {
    // An empty queue leaves the delay untouched, so it runs only while someone waits.
    if (ids_.empty()) return -1;
    // The shot comes on the step on which the delay runs out, so the first one falls 0.3 s
    // after the window opens and the next 0.15 s later (to the step), not a step after that.
    constexpr float kDue = 1e-5f;
    if (timeDelayKill > kDue) {
        timeDelayKill -= dt;
        if (timeDelayKill > kDue) return -1;
    }
    const int id = ids_.front();
    ids_.erase(ids_.begin());
    timeDelayKill = kNextKillDelay;
    return id;
}

std::string ClockText(int seconds) {
    return seconds % 60 < 10 ? fmt::format("00:0{}", seconds) : fmt::format("00:{}", seconds);
}

AfterDeath ChooseAfterDeath(int timeCountdown) {
    return timeCountdown > 1 ? AfterDeath::Revive : AfterDeath::EndGame;
}

// Backward yaws are mirrored to the front on the same side: 120 becomes 60 and 200 becomes 340.
// Yaws near sideways stop at 80 or 280.
float ClampPlayerYaw(float y) {
    if (y >= 0.0f && y <= 90.0f) return std::clamp(y, 0.0f, 80.0f);
    if (y > 90.0f && y <= 180.0f) return 180.0f - std::clamp(y, 100.0f, 180.0f);
    if (y > 180.0f && y <= 270.0f) return 540.0f - std::clamp(y, 180.0f, 260.0f);
    return std::clamp(y, 280.0f, 360.0f);
}

float PlayerSpeed(float step, float timeMove) {
    // At a step of 0.02 the speed climbs from 6 to 18.4, reached after about 1.2 seconds.
    return step * (300.0f + std::min(520.0f * timeMove, 620.0f));
}

float BotSpeed(float step, float timeMove, bool slowRunner) {
    if (slowRunner) return step * (285.0f + std::min(470.0f * timeMove, 570.0f));
    return step * (340.0f + std::min(560.0f * timeMove, 660.0f));
}

}  // namespace game::rlgl
