/*
 * Computes the match's rules from plain values, without touching the scene. Apart from
 * TutorialView, which changes its own page state, the functions return their results, and the band
 * drawing takes its random source from the caller.
 */
#include "minigames/tug_of_war/tug_rules.h"

#include <algorithm>
#include <array>

#include "platform/core/random.h"

namespace game::tug {

TugLevel LevelFor(int victoryAllCount) {
    static constexpr std::array<TugLevel, 9> kRows{{
        {2, -0.5f, 0.25f, 0.75f, 1.0f, 250, 400, 3.25f, 12, 40},
        {3, -0.5f, 0.25f, 0.75f, 1.0f, 250, 390, 3.15f, 12, 40},
        {3, -0.5f, 0.5f, 1.0f, 1.0f, 250, 380, 3.0f, 11, 35},
        {4, -0.5f, 0.5f, 1.0f, 0.75f, 250, 370, 3.0f, 11, 35},
        {4, -0.25f, 0.25f, 1.0f, 0.75f, 250, 360, 3.0f, 10, 30},
        {4, -0.25f, 0.5f, 1.0f, 1.0f, 250, 350, 3.0f, 10, 30},
        {4, -0.25f, 0.75f, 1.0f, 1.0f, 250, 350, 2.9f, 10, 30},
        {4, -0.25f, 0.75f, 1.0f, 0.75f, 250, 350, 2.8f, 10, 30},
        {4, -0.25f, 1.25f, 1.0f, 0.5f, 200, 300, 2.5f, 8, 25},
    }};
    // Counts 0 to 7 index the table directly; the ninth row serves all others.
    if (victoryAllCount < 0 || victoryAllCount > 7) return kRows.back();
    return kRows[static_cast<std::size_t>(victoryAllCount)];
}

float RaiseGauge(float level, float increase) {
    // A tap of 12 at 95 gives 100, not 107.
    return std::min(kGaugeMax, level + increase);
}

float DrainGauge(float level, float decrease, float dt) {
    if (level <= 0.0f) return level;
    // At 40 per second, half a second takes 20, so a level of 10 stops at 0.
    return std::max(0.0f, level - decrease * dt);
}

float NormalizeZone(float y, float maxTop) {
    // Maps -maxTop to 0 and maxTop to 100; with maxTop 460, an edge at 230 becomes 75. maxTop must
    // not be 0.
    return (y + maxTop) * 100.0f / (2.0f * maxTop);
}

namespace {

// One draw from the lower (`lower` set) or upper part of the gauge.
Band DrawIn(engine::Rng& rng, bool lower, const BandRanges& r) {
    // The edges are drawn independently, so top can land below bot. With the default ranges, a
    // lower draw of -200 and -100 has height -100, which HeightFits rejects, while 20 and -300
    // give 320 and pass.
    Band b;
    if (lower) {
        b.top = rng.Range(r.minTop, r.mean);
        b.bot = rng.Range(-r.maxTop, -r.mean);
    } else {
        b.top = rng.Range(r.mean, r.maxTop);
        b.bot = rng.Range(-r.mean, -r.minTop);
    }
    return b;
}

bool HeightFits(const Band& b, const BandRanges& r) {
    const float height = b.top - b.bot;
    return r.minZoneDistance < height && height < r.maxZoneDistance;
}

}  // namespace

Band DrawBand(engine::Rng& rng, bool switchDistance, const BandRanges& ranges, int maxDraws) {
    Band band = DrawIn(rng, switchDistance, ranges);
    int draws = 1;
    // The redraws come from the other part than the first draw named.
    while (!HeightFits(band, ranges) && draws < maxDraws) {
        band = DrawIn(rng, !switchDistance, ranges);
        ++draws;
    }
    // Reaching maxDraws does not mean failure, as the last permitted draw may fit.
    band.draws = draws;
    return band;
}

Verdict MatchVerdict(float z, int myTeamFall, int enemyTeamFall, int maxFaller, float winDistZ,
                     float loseDistZ) {
    const bool win = z <= winDistZ || enemyTeamFall == maxFaller;
    const bool lose = z >= loseDistZ || myTeamFall == maxFaller;
    // Win is tested first: at z 9.8 with the player's side also at maxFaller, the result is Win.
    if (win) return Verdict::Win;
    return lose ? Verdict::Lose : Verdict::None;
}

Verdict TimeOutVerdict(float z, float startDistZ) {
    return z > startDistZ ? Verdict::Lose : Verdict::Win;
}

std::string ClockText(int seconds) {
    // Clamped before the split, so neither part goes negative; 75 gives "01:15".
    seconds = std::max(0, seconds);
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return "0" + std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void TutorialView::Next() {
    // Returns before touching the buttons, so a call on the last page changes nothing.
    if (page >= 3) return;
    ++page;
    backShown = true;
    nextShown = page < 3;
}

void TutorialView::Back() {
    if (page <= 1) return;
    --page;
    nextShown = true;
    backShown = page > 1;
}

std::vector<int> HairMapping(int hanging, const std::vector<bool>& memberFell) {
    std::vector<int> out(static_cast<std::size_t>(std::max(0, hanging)), -1);
    std::size_t member = 0;
    for (int& slot : out) {
        // Skips the fallen, and the increment below uses each member once: with members 0 and 2
        // fallen out of four, three hanging figures get 1, 3 and -1.
        while (member < memberFell.size() && memberFell[member])
            ++member;
        if (member >= memberFell.size()) break;  // nobody left standing to copy
        slot = static_cast<int>(member++);
    }
    return out;
}

}  // namespace game::tug
