#pragma once
// What each skin of the catalogues looks like on the procedural humanoid: a hair colour and
// style per hair key, a shirt and shoe colour per body key, the skin tones that body entries
// pick by idColorSkin, and the season uniforms (the trousers) picked by the season count.
// Looks are keyed by the catalogue's stable keyID, so reordering a catalogue keeps its looks.

#include <string>
#include <string_view>

#include "platform/anim/humanoid_rig.h"

namespace game {

struct HairSkinLook {
    engine::Vec4 color;
    engine::HairStyle style = engine::HairStyle::Short;
};

struct BodySkinLook {
    engine::Vec4 shirt;
    engine::Vec4 shoes;
};

// The look of a hair or body key; false (and the default look) for an unknown key.
bool HairLookOf(std::string_view keyID, HairSkinLook& out);
bool BodyLookOf(std::string_view keyID, BodySkinLook& out);

// The skin-colour table that body entries index by idColorSkin (wraps; negatives count as 0).
inline constexpr int kSkinToneCount = 4;
engine::Vec4 SkinTone(int idColorSkin);

// The season uniforms: the uniform index of a season is victoryAllCount modulo the count.
inline constexpr int kUniformCount = 3;
int UniformIndex(int victoryAllCount, int uniformCount = kUniformCount);
engine::Vec4 UniformColor(int victoryAllCount);

// Puts a hair key's colour and style, or a body key's shirt and shoe colours with the skin tone
// `idColorSkin`, on a figure's look; false (and the default look) for an unknown key.
bool WearHairLook(std::string_view keyID, engine::HumanoidLook& look);
bool WearBodyLook(std::string_view keyID, int idColorSkin, engine::HumanoidLook& look);

// Contestant numbers on the shirt have three digits: 7 -> "007", 42 -> "042", 456 -> "456".
std::string SkinNumberText(int number);

}  // namespace game
