/*
 * Works out the numbers and choices of the minigame from plain arguments, without touching the
 * scene. An offer's index leads to its id range, scale and speed factor; the weapon scale feeds
 * the melee reach and the reach feeds the ring. Nothing is kept between calls, and random draws
 * come from the caller's generator.
 */
#include "minigames/move_stop_move/msm_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"

namespace game::msm {

IdRange OfferRange(int offer) {
    switch (offer) {
        case 0:
            return {0, 3};
        case 1:
            return {4, 7};
        default:
            return {8, 12};
    }
}

std::vector<int> DrawOffers(engine::Rng& rng) {
    std::vector<int> ids;
    for (int offer = 0; offer < kOfferCount; ++offer) {
        const IdRange r = OfferRange(offer);
        // Range leaves out its upper bound, so the + 1 keeps r.max drawable: offer 0 calls
        // Range(0, 4) and gets 0 to 3.
        ids.push_back(rng.Range(r.min, r.max + 1));
    }
    return ids;
}

float OfferScale(int modeId, int offer) {
    offer = std::clamp(offer, 0, kOfferCount - 1);
    // Mode 1 climbs evenly through 0.5, 0.75 and 1.0; other modes give the first offer 0.8 and the
    // other two 1.3.
    if (modeId == 1) return 0.5f + 0.25f * static_cast<float>(offer);
    return offer == 0 ? 0.8f : 1.3f;
}

float OfferSpeedFactor(int offer) {
    return offer == 1 ? 1.25f : 1.0f;
}

float MeleeRange(float scale) {
    return scale * 4.0f * 0.9f;
}

float RingScale(float range) {
    return range * 0.75f;
}

float MeleeSpeed(float speedFactor) {
    return 6.0f * speedFactor;
}

float BotMeleeSpeed(float baseSpeed, float weaponSize) {
    // Size slows the bot by a square: 0.25 gives k = 0.7 and about 2.04 times the base speed, 1
    // gives k = 1.45 and about 0.48 times.
    const float k = weaponSize + 0.45f;
    return baseSpeed / (k * k);
}

float BotSearchRadius(bool melee, float weaponSize, float profileRanger, bool hunter) {
    const float r = melee ? weaponSize * 4.0f : profileRanger;
    return hunter ? r + kHunterBonus : r;
}

void ClockText(int t, std::string& out) {
    if (t < 0) t = 0;
    out.clear();
    if (t < 600) out += '0';
    out += std::to_string(t / 60);
    out += ':';
    if (t % 60 < 10) out += '0';
    out += std::to_string(t % 60);
}

std::string ClockText(int t) {
    std::string out;
    ClockText(t, out);
    return out;
}

engine::Vec3 ThrowDirection(engine::Vec3 from, engine::Vec3 to, engine::Vec3 fallback) {
    engine::Vec3 d{to.x - from.x, 0.0f, to.z - from.z};
    float sum = std::fabs(d.x) + std::fabs(d.z);
    if (!(sum > 1e-6f)) {
        d = {fallback.x, 0.0f, fallback.z};
        sum = std::fabs(d.x) + std::fabs(d.z);
        if (!(sum > 1e-6f)) return {0, 0, 1};
    }
    // The result is not unit length: an offset of (3, 4) becomes (0.43, 0.57), about 0.71 long.
    return d / sum;
}

bool InFrontCone(engine::Vec3 self, engine::Vec3 forward, engine::Vec3 target) {
    // The angle between the bot's forward axis and the way from the target to the bot is more
    // than 60 degrees exactly when the target lies within 120 degrees of straight ahead.
    const engine::Vec3 fromTarget{self.x - target.x, 0.0f, self.z - target.z};
    const engine::Vec3 f{forward.x, 0.0f, forward.z};
    if (glm::length(fromTarget) < 1e-6f || glm::length(f) < 1e-6f) return false;
    const float a = engine::Angle(f, fromTarget);
    return a > 60.0f && a < 300.0f;
}

int FirstInRange(std::span<const engine::Vec3> positions, std::span<const bool> alive,
                 engine::Vec3 self, float range) {
    for (std::size_t i = 1; i < positions.size(); ++i) {
        // Positions beyond the end of the flag list count as alive.
        if (i < alive.size() && !alive[i]) continue;
        if (glm::distance(positions[i], self) < range) return static_cast<int>(i);
    }
    return -1;
}

void AttackCandidates(std::span<const engine::Vec3> positions, std::span<const bool> alive,
                      int self, engine::Vec3 selfPos, float radius, std::vector<int>& out) {
    out.clear();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (static_cast<int>(i) == self) continue;
        if (i < alive.size() && !alive[i]) continue;
        if (glm::distance(positions[i], selfPos) < radius) out.push_back(static_cast<int>(i));
    }
    // The loop above has already listed a player in range, so this second entry doubles the
    // player's weight in an even draw.
    if (!positions.empty() && self != 0 && (alive.empty() || alive[0]) &&
        glm::distance(positions[0], selfPos) < radius) {
        out.push_back(0);
    }
}

void DrawHunters(engine::Rng& rng, int count, std::vector<int>& out) {
    out.clear();
    if (count <= 1) return;
    const int draws = std::min(3, count);
    // With count 2 this is Range(1, 2) twice, giving {1, 1}, so callers must accept repeats.
    for (int k = 0; k < draws; ++k)
        out.push_back(rng.Range(1, count));
}

}  // namespace game::msm
