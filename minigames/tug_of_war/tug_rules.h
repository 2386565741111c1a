#pragma once
// The rules of the tug of war that need no scene: the difficulty row of a season, the gauge
// (rise per tap, drain, the strict band test, the band's conversion to gauge per cent and the
// drawing of the next band), the verdicts of the match and of the time-out, the weakening of a
// side's step by its falls, the clock text, the tutorial's paging and the hair walk of the
// hanging figures. The components call these so that every number lives in one place.

#include <string>
#include <vector>

namespace engine {
class Rng;
}

namespace game::tug {

inline constexpr float kStartDistZ = 17.5f;
inline constexpr float kWinDistZ = 10.0f;
inline constexpr float kLoseDistZ = 25.0f;
inline constexpr int kTimeCountdown = 30;
inline constexpr int kWarnAt = 10;  // the clock turns red and beeps here
inline constexpr float kGaugeStart = 40.0f;
inline constexpr float kGaugeMax = 100.0f;
inline constexpr float kBandGlide = 0.5f;  // seconds a band move takes

// One row of the difficulty table, chosen by the number of seasons completed.
struct TugLevel {
    int maxFaller = 2;
    float pulledDistance = -0.5f;  // one pulling step (negative: towards the player)
    float isPulledDistance = 0.25f;
    float pullDuration = 0.75f;
    float isPulledDuration = 1.0f;
    float minZoneDistance = 250.0f;
    float maxZoneDistance = 400.0f;
    float timeChangeZone = 3.25f;
    float increaseSpeed = 12.0f;
    float decreaseSpeed = 40.0f;
};
// Rows 0..7 by `victoryAllCount`; every other count (8 and more, or a negative one) takes the
// last, hardest row.
TugLevel LevelFor(int victoryAllCount);

// --- the gauge (0..100)

// One tap: up by `increase`, stopping at 100.
float RaiseGauge(float level, float increase);
// Drains `decrease` per second over `dt`, stopping at 0; an empty gauge stays empty.
float DrainGauge(float level, float decrease, float dt);
// A band edge at `y` pixels from the gauge's centre as gauge per cent (y = 0 is 50).
float NormalizeZone(float y, float maxTop);
// Strictly inside: a level on an edge is outside.
inline bool InBand(float level, float normalizedBot, float normalizedTop) {
    return normalizedBot < level && level < normalizedTop;
}

// The band's drawing ranges, in pixels from the gauge's centre.
struct BandRanges {
    float maxTop = 460.0f;
    float mean = 75.0f;
    float minTop = -310.0f;
    float minZoneDistance = 250.0f;
    float maxZoneDistance = 400.0f;
};
struct Band {
    float top = 0;
    float bot = 0;
    int draws = 0;  // how many draws it took
};
// The next band: a first draw from the lower part of the gauge when `switchDistance` is set
// (else the upper part), then draws from the other part until the height lies strictly between
// the two limits. The redraws stop after `maxDraws` (limits that no band can meet) with the
// last draw kept, so a bad scene setting cannot hang the game.
Band DrawBand(engine::Rng& rng, bool switchDistance, const BandRanges& ranges,
              int maxDraws = 10000);

// --- the match

enum class Verdict { None, Win, Lose };
// The limits checked every frame. Both reached in one frame is a win (the win staging runs
// first and ends the match as a win).
Verdict MatchVerdict(float z, int myTeamFall, int enemyTeamFall, int maxFaller,
                     float winDistZ = kWinDistZ, float loseDistZ = kLoseDistZ);
// When the clock runs out: beyond the start line on the enemy's side loses, on it or on the
// player's side wins.
Verdict TimeOutVerdict(float z, float startDistZ = kStartDistZ);

// A side's step, made a tenth of its first length weaker by each counted fall of that side
// from the third season on (victoryAllCount above 1).
struct StepPower {
    float distance = 0;
    float powerOne = 0;  // a tenth of the first distance
    static StepPower From(float distance) { return {distance, distance / 10.0f}; }
    void Weaken(int victoryAllCount) {
        if (victoryAllCount > 1) distance -= powerOne;
    }
};

// "00:30" ... "00:09"; a count below zero shows "00:00".
std::string ClockText(int seconds);

// --- the tutorial's three pages

struct TutorialView {
    int page = 1;  // 1..3
    bool nextShown = true;
    bool backShown = false;
    // The next page (its Next button is hidden on page 3).
    void Next();
    // The previous page (its Back button is hidden on page 1).
    void Back();
};

// --- the hair walk

// For each of `hanging` figures, the index of the standing member whose hair it wears: the
// next member (in order) that has not fallen. The walk stops at the end of the team: figures
// left over get -1 and keep their default look.
std::vector<int> HairMapping(int hanging, const std::vector<bool>& memberFell);

}  // namespace game::tug
