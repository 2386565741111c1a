#pragma once
// The rules of Move Stop Move that need no scene: the weapon offers and their sizes, the clock
// text, the melee formulas, the throw direction, the victim choices and the hunter draw. The
// components of the scene call these, and the tests check them case by case.

#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class Rng;
}

namespace game::msm {

// --- weapons
inline constexpr int kOfferCount = 3;
inline constexpr int kFirstMatchWeapon = 12;  // the third offer on the very first match
// Weapon ids each offer draws from, inclusive.
struct IdRange {
    int min = 0;
    int max = 0;
};
IdRange OfferRange(int offer);
// The three offered ids: 0..3, 4..7 and 8..12.
std::vector<int> DrawOffers(engine::Rng& rng);
// The held-weapon scale of an offer (0, 1 or 2) in a mode.
float OfferScale(int modeId, int offer);
// The melee speed factor of an offer.
float OfferSpeedFactor(int offer);
// Player melee: reach from the weapon scale, ring scale from the reach, speed from the factor.
float MeleeRange(float scale);
float RingScale(float range);
float MeleeSpeed(float speedFactor);
// Bot melee: agent speed from its base speed and its drawn weapon size (0.25..1).
float BotMeleeSpeed(float baseSpeed, float weaponSize);
// Bot melee search radius (plus the hunter bonus).
float BotSearchRadius(bool melee, float weaponSize, float profileRanger, bool hunter);
inline constexpr float kHunterBonus = 2.0f;

// --- clock
// "mm:ss" for t seconds (t >= 0): 90 -> "01:30", 600 -> "10:00".
std::string ClockText(int t);
void ClockText(int t, std::string& out);  // the same into a kept string (no allocation)

// --- throws
// Flight direction from `from` to `to` on the ground plane, scaled so |x| + |z| = 1. When the
// two share x and z there is no direction: the thrower's facing `fallback` is used instead.
engine::Vec3 ThrowDirection(engine::Vec3 from, engine::Vec3 to, engine::Vec3 fallback);

// --- victims
// Whether `target` lies within 120 degrees of the forward axis of a bot at `self`.
bool InFrontCone(engine::Vec3 self, engine::Vec3 forward, engine::Vec3 target);
// Index of the first contestant (from index 1, in list order) closer than `range` to `self`,
// skipping the dead; -1 when none.
int FirstInRange(std::span<const engine::Vec3> positions, std::span<const bool> alive,
                 engine::Vec3 self, float range);
// The bot's attack candidates: every other live contestant closer than `radius`, then the
// player (index 0) once more when in range. Fills `out` with indexes (cleared first).
void AttackCandidates(std::span<const engine::Vec3> positions, std::span<const bool> alive,
                      int self, engine::Vec3 selfPos, float radius, std::vector<int>& out);

// --- hunters
// Indexes (1..count-1) drawn for this round of hunters: min(3, count) draws with repeats.
// Fills `out` (cleared first); nothing when only the player is left.
void DrawHunters(engine::Rng& rng, int count, std::vector<int>& out);

// --- map
// The map's point shuffle: for i = 0..n-1 the element at index i moves to an index drawn from
// 0..n-1, the others shifting as siblings do.
template <typename T>
void MoveToIndex(std::vector<T>& list, int from, int to) {
    if (from == to) return;
    T item = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(item));
}
template <typename T, typename Draw>
void ShuffleByMoves(std::vector<T>& list, Draw&& drawIndex) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i)
        MoveToIndex(list, i, drawIndex(n));
}

}  // namespace game::msm
