#pragma once
// The rules of the Craft runner that need no scene: the clock text, the track chosen by the
// seasons completed, the blades' slide, the push and its decay, the jump speeds, the bots'
// look-ahead steering and the finishing rank. The components call these so that the numbers
// live in one place and the tests can check them directly.

#include <string>
#include "common/contestant_state.h"

#include "platform/core/math.h"

namespace game {

// Animation states of a runner: the contestants' shared list.
using Craft_Ani_State = ContestantAniState;

namespace craft {

inline constexpr float kGroundRadius = 0.4f;   // the feet's ground test
inline constexpr float kPushThreshold = 0.2f;  // a push shorter than this is not applied
inline constexpr float kPushDecay = 5.0f;      // per second, as an interpolation factor
inline constexpr float kLookAhead = 9.0f;      // the bots' ray
inline constexpr float kBotEdge = 2.8f;        // beyond this a bot straightens out
inline constexpr float kBotSpeedMin = 9.0f;
inline constexpr float kBotSpeedMax = 15.0f;
inline constexpr float kBotJumpMin = 8.0f;
inline constexpr float kBotJumpMax = 10.0f;
inline constexpr float kReviveBonus = 3.0f;    // seconds added by a revive
inline constexpr float kEndDelay = 0.5f;       // finish or time-out to the end-of-game popup
inline constexpr float kReviveDelay = 1.0f;    // death to the revive popup
inline constexpr float kLandingSpeed = -2.0f;  // the player's vertical speed on the ground

// The clock as minutes and seconds ("00:09", "00:59", "01:15"): whole seconds, truncated.
// Races may be longer than a minute, so the minutes are written out (not "00:75").
std::string ClockText(float secondsLeft);

// The track of a player who has completed `seasons` passes through the catalogue, among
// `tracks` tracks: the first for a new player, then the next each season, cycling.
int TrackIndex(int seasons, int tracks);

// One frame of a blade's slide along its local x: it moves toward `dir` while inside the
// bounds, and turns round (without moving that frame) once past one.
struct Slide {
    float x = 0.0f;
    int dir = 1;
};
Slide SlideStep(Slide slide, float offsetMin, float offsetMax, float speed, float dt);

// The push added by a pad: the direction normalised, its vertical part made non-negative,
// times force / 3. A zero direction adds nothing.
engine::Vec3 PushImpulse(engine::Vec3 dir, float force);
// The push left after one physics step of `dt`.
engine::Vec3 DecayPush(engine::Vec3 impact, float dt);
// Whether the push is still strong enough to move the runner.
bool PushApplies(engine::Vec3 impact);

// Vertical speed given by a jump pad: the player's (under its doubled gravity) and a bot's
// for a drawn height.
float PlayerJumpSpeed(float gravity);
float BotJumpSpeed(float jumpHeight, float gravity);

// What a bot's look-ahead does with what it sees straight ahead.
enum class LookAhead { Keep, Veer, Straighten };
enum class SeenKind { Nothing, JumpPad, Trap, Other };
LookAhead BotLookAhead(SeenKind seen, float botX);
// The degrees a bot turns this step away from a trap at `trapX` (-1 or +1).
float VeerStep(float trapX);

// The player's rank at the finish: first, behind every bot already in the finish zone.
int FinishRank(int botsFinished);

}  // namespace craft
}  // namespace game
