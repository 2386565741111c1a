/*
 * Turns catalogue keys and saved numbers into colours and hair styles, using constant tables
 * compiled into the program. The two lookups copy a table row out, and the two wear functions call
 * them and write that row into the caller's look, each touching only its own colour slots, so hair
 * and body can be put on in either order. Trousers are not part of a body row: a caller sets them
 * separately with the season colour. Nothing here changes after start-up, so no call depends on an
 * earlier one.
 */
#include "shell/skins/skin_looks.h"

#include <array>

#include <fmt/format.h>

namespace game {
namespace {

using engine::HairStyle;
using engine::Vec4;

// The key views a string literal, which lives as long as the program, so a row can be constexpr
// and copies no text.
struct HairRow {
    std::string_view key;
    HairSkinLook look;
};

struct BodyRow {
    std::string_view key;
    BodySkinLook look;
};

// One row per key of DefaultHairCatalogue(). The VIP hairs get the loud colours.
constexpr std::array<HairRow, 14> kHairLooks{{
    {"hair_short", {{0.12f, 0.09f, 0.07f, 1}, HairStyle::Short}},
    {"hair_spiky", {{0.95f, 0.80f, 0.30f, 1}, HairStyle::Short}},
    {"hair_long", {{0.45f, 0.25f, 0.10f, 1}, HairStyle::Long}},
    {"hair_bun", {{0.20f, 0.14f, 0.10f, 1}, HairStyle::Bun}},
    {"hair_mohawk", {{0.20f, 0.45f, 0.95f, 1}, HairStyle::Ponytail}},
    {"hair_crown", {{1.00f, 0.80f, 0.15f, 1}, HairStyle::Bun}},
    {"hair_halo", {{0.95f, 0.95f, 1.00f, 1}, HairStyle::Short}},
    {"hair_flame", {{0.95f, 0.30f, 0.10f, 1}, HairStyle::Long}},
    {"hair_curly", {{0.55f, 0.30f, 0.15f, 1}, HairStyle::Bun}},
    {"hair_ponytail", {{0.90f, 0.70f, 0.40f, 1}, HairStyle::Ponytail}},
    {"hair_buzz", {{0.30f, 0.30f, 0.30f, 1}, HairStyle::Bald}},
    {"hair_bob", {{0.95f, 0.45f, 0.75f, 1}, HairStyle::Short}},
    {"hair_slick", {{0.05f, 0.05f, 0.08f, 1}, HairStyle::Short}},
    {"hair_braids", {{0.35f, 0.80f, 0.35f, 1}, HairStyle::Ponytail}},
}};

// One row per key of DefaultBodyCatalogue().
constexpr std::array<BodyRow, 21> kBodyLooks{{
    {"body_tracksuit", {{0.10f, 0.55f, 0.50f, 1}, {0.95f, 0.95f, 0.95f, 1}}},
    {"body_guard", {{0.93f, 0.16f, 0.45f, 1}, {0.10f, 0.10f, 0.12f, 1}}},
    {"body_dress", {{0.98f, 0.55f, 0.70f, 1}, {0.95f, 0.95f, 0.95f, 1}}},
    {"body_sport_w", {{0.25f, 0.45f, 0.90f, 1}, {0.95f, 0.95f, 0.95f, 1}}},
    {"body_suit", {{0.15f, 0.15f, 0.20f, 1}, {0.08f, 0.06f, 0.05f, 1}}},
    {"body_gold", {{1.00f, 0.80f, 0.20f, 1}, {1.00f, 0.80f, 0.20f, 1}}},
    {"body_worker", {{0.95f, 0.55f, 0.12f, 1}, {0.35f, 0.25f, 0.15f, 1}}},
    {"body_chef", {{0.97f, 0.97f, 0.97f, 1}, {0.10f, 0.10f, 0.10f, 1}}},
    {"body_pilot", {{0.30f, 0.40f, 0.25f, 1}, {0.20f, 0.15f, 0.10f, 1}}},
    {"body_doctor", {{0.55f, 0.85f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}}},
    {"body_farmer", {{0.70f, 0.20f, 0.20f, 1}, {0.40f, 0.30f, 0.20f, 1}}},
    {"body_sailor", {{0.92f, 0.94f, 1.00f, 1}, {0.10f, 0.15f, 0.40f, 1}}},
    {"body_miner", {{0.40f, 0.40f, 0.45f, 1}, {0.85f, 0.75f, 0.15f, 1}}},
    {"body_painter", {{0.85f, 0.85f, 0.20f, 1}, {0.25f, 0.45f, 0.90f, 1}}},
    {"body_racer", {{0.90f, 0.10f, 0.10f, 1}, {0.10f, 0.10f, 0.10f, 1}}},
    {"body_ranger", {{0.35f, 0.45f, 0.20f, 1}, {0.30f, 0.20f, 0.10f, 1}}},
    {"body_diver", {{0.10f, 0.25f, 0.55f, 1}, {0.95f, 0.85f, 0.15f, 1}}},
    {"body_knight", {{0.70f, 0.72f, 0.78f, 1}, {0.45f, 0.45f, 0.50f, 1}}},
    {"body_astro", {{0.95f, 0.95f, 0.98f, 1}, {0.90f, 0.35f, 0.10f, 1}}},
    {"body_ninja", {{0.08f, 0.08f, 0.10f, 1}, {0.60f, 0.10f, 0.15f, 1}}},
    {"body_hoodie", {{0.55f, 0.25f, 0.75f, 1}, {0.95f, 0.95f, 0.95f, 1}}},
}};

// The position in this table is what idColorSkin selects, so reordering it recolours the bodies.
// Adding a tone also moves the wrap: with four tones id 4 shows the first one, with five it would
// show the fifth.
constexpr std::array<Vec4, kSkinToneCount> kSkinTones{{
    {0.96f, 0.78f, 0.64f, 1},
    {0.80f, 0.60f, 0.45f, 1},
    {0.55f, 0.38f, 0.26f, 1},
    {0.98f, 0.86f, 0.74f, 1},
}};

// Season trousers: the contestants' green, then black, then white.
constexpr std::array<Vec4, kUniformCount> kUniforms{{
    {0.10f, 0.55f, 0.50f, 1},
    {0.12f, 0.12f, 0.15f, 1},
    {0.90f, 0.90f, 0.92f, 1},
}};

}  // namespace

// Scans for an exact match and stops at the first, so a second row with the same key would never
// be reached.
bool HairLookOf(std::string_view keyID, HairSkinLook& out) {
    for (const HairRow& row : kHairLooks) {
        if (row.key == keyID) {
            out = row.look;
            return true;
        }
    }
    // The output is filled even on failure, so callers may use it without checking the result. The
    // fallback is whichever row stands first.
    out = kHairLooks[0].look;
    return false;
}

bool BodyLookOf(std::string_view keyID, BodySkinLook& out) {
    for (const BodyRow& row : kBodyLooks) {
        if (row.key == keyID) {
            out = row.look;
            return true;
        }
    }
    // The first row's shirt has the same colour as the first season's trousers, so an unknown key
    // in that season gives a matching suit.
    out = kBodyLooks[0].look;
    return false;
}

bool WearHairLook(std::string_view keyID, engine::HumanoidLook& look) {
    HairSkinLook hair;
    const bool known = HairLookOf(keyID, hair);
    look.SetColor(engine::RigColorSlot::Hair, hair.color);
    look.hairStyle = hair.style;
    return known;
}

// The result tells only whether the key was known; the skin tone is applied either way.
bool WearBodyLook(std::string_view keyID, int idColorSkin, engine::HumanoidLook& look) {
    BodySkinLook body;
    const bool known = BodyLookOf(keyID, body);
    look.SetColor(engine::RigColorSlot::Shirt, body.shirt);
    look.SetColor(engine::RigColorSlot::Shoes, body.shoes);
    // Head and body share the body entry's skin colour.
    look.SetColor(engine::RigColorSlot::Skin, SkinTone(idColorSkin));
    return known;
}

engine::Vec4 SkinTone(int idColorSkin) {
    // Must come before the unsigned cast: -1 would turn into a huge value and pick the last tone
    // instead of the first.
    if (idColorSkin < 0) idColorSkin = 0;
    return kSkinTones[static_cast<std::size_t>(idColorSkin) % kSkinTones.size()];
}

int UniformIndex(int victoryAllCount, int uniformCount) {
    // Keeps the remainder below from dividing by zero.
    if (uniformCount <= 0) return 0;
    const int index = victoryAllCount % uniformCount;
    // The remainder takes the sign of the count: -1 % 3 is -1, which becomes 2.
    return index < 0 ? index + uniformCount : index;
}

// The default count is also the table's size, so the index stays within 0 to 2; a count of 4 gives
// the second colour.
engine::Vec4 UniformColor(int victoryAllCount) {
    return kUniforms[static_cast<std::size_t>(UniformIndex(victoryAllCount))];
}

std::string SkinNumberText(int number) {
    // Three is a minimum width, so 1234 keeps all four digits.
    return fmt::format("{:03d}", number);
}

}  // namespace game
