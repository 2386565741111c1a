/*
 * Turns save indices and contestant indices into looks for the rig by table lookup. Player and
 * contestants share one hair table and one wrapping lookup, so an out-of-range index still yields
 * an entry. Nothing is kept between calls: the same input gives the same look.
 */
#include "shell/home/home_look.h"

#include <array>

namespace game {
namespace {

using engine::RigColorSlot;
using engine::Vec4;

struct HairEntry {
    Vec4 color;
    engine::HairStyle style;
};

constexpr std::array<HairEntry, 8> kHair{{
    {{0.12f, 0.09f, 0.07f, 1}, engine::HairStyle::Short},
    {{0.45f, 0.25f, 0.10f, 1}, engine::HairStyle::Long},
    {{0.95f, 0.80f, 0.35f, 1}, engine::HairStyle::Ponytail},
    {{0.85f, 0.20f, 0.20f, 1}, engine::HairStyle::Bun},
    {{0.20f, 0.45f, 0.90f, 1}, engine::HairStyle::Short},
    {{0.95f, 0.45f, 0.75f, 1}, engine::HairStyle::Long},
    {{0.92f, 0.92f, 0.95f, 1}, engine::HairStyle::Bun},
    {{0.35f, 0.80f, 0.35f, 1}, engine::HairStyle::Ponytail},
}};

struct BodyEntry {
    Vec4 shirt;
    Vec4 pants;
};

constexpr std::array<BodyEntry, 8> kBody{{
    {{0.10f, 0.55f, 0.50f, 1}, {0.10f, 0.55f, 0.50f, 1}},  // the contestants' tracksuit
    {{0.93f, 0.16f, 0.45f, 1}, {0.20f, 0.20f, 0.25f, 1}},
    {{0.95f, 0.65f, 0.15f, 1}, {0.25f, 0.30f, 0.55f, 1}},
    {{0.25f, 0.45f, 0.90f, 1}, {0.92f, 0.92f, 0.92f, 1}},
    {{0.95f, 0.95f, 0.95f, 1}, {0.15f, 0.15f, 0.18f, 1}},
    {{0.55f, 0.25f, 0.75f, 1}, {0.55f, 0.25f, 0.75f, 1}},
    {{0.15f, 0.15f, 0.18f, 1}, {0.85f, 0.15f, 0.15f, 1}},
    {{0.85f, 0.85f, 0.20f, 1}, {0.10f, 0.40f, 0.25f, 1}},
}};

// Negatives are clamped before the cast, because -1 would turn into a huge unsigned value and pick
// an arbitrary entry. With eight entries, index 10 gives entry 2.
template <typename T, std::size_t N>
const T& Wrap(const std::array<T, N>& table, int index) {
    if (index < 0) index = 0;
    return table[static_cast<std::size_t>(index) % N];
}

constexpr std::array<Vec4, 4> kSkinTones{{
    {0.96f, 0.78f, 0.64f, 1},
    {0.80f, 0.60f, 0.45f, 1},
    {0.55f, 0.38f, 0.26f, 1},
    {0.98f, 0.86f, 0.74f, 1},
}};

}  // namespace

// The skin colour is not set here, so it stays at HumanoidLook's default.
engine::HumanoidLook PlayerLook(const GameSave& save) {
    engine::HumanoidLook look;
    const HairEntry& hair = Wrap(kHair, save.idSkin_Hair);
    const BodyEntry& body = Wrap(kBody, save.idSkin_Body);
    look.SetColor(RigColorSlot::Hair, hair.color);
    look.hairStyle = hair.style;
    look.SetColor(RigColorSlot::Shirt, body.shirt);
    look.SetColor(RigColorSlot::Pants, body.pants);
    look.number = save.user_number;
    return look;
}

engine::HumanoidLook ContestantLook(int index, int playerNumber) {
    engine::HumanoidLook look;  // tracksuit green by default
    look.SetColor(RigColorSlot::Skin, Wrap(kSkinTones, index));
    // 3 and the table's 8 entries share no factor, so indices 0 to 7 take entries 0, 3, 6, 1, 4,
    // 7, 2, 5 without a repeat.
    const HairEntry& hair = Wrap(kHair, index * 3);
    look.SetColor(RigColorSlot::Hair, hair.color);
    look.hairStyle = hair.style;
    // 37 and 440 share no factor, so the numbers, 11 to 450, repeat only after 440 indices: index
    // 0 gets 11, index 1 gets 48. If the player wears 48, index 1 moves to 49, which no other of
    // the first ten has, as theirs lie at least 37 apart.
    int number = 11 + (index * 37) % 440;
    if (number == playerNumber) number += 1;
    look.number = number;
    return look;
}

// Negative input prints as 000; longer numbers are not cut, so 1234 stays 1234.
std::string ContestantNumberText(int number) {
    std::string digits = std::to_string(number < 0 ? 0 : number);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace game
