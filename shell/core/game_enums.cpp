/*
 * Turns enum values into their names and back through one table per enum. A value's number is its
 * index in the table, so Lookup reads the name directly, while Find searches the table and casts
 * the index back. The public functions only pair each enum with its table. A number outside the
 * table gives an empty name, and an unknown name gives nullopt.
 */
#include "shell/core/game_enums.h"

#include <array>

namespace game {
namespace {

// The order must match MiniGame's numbers: TugOfWar stands at index 15 because the enum gives it
// 15. DataManager also saves these names as keys, so changing one loses the match with stored
// entries.
constexpr std::array<std::string_view, 19> kMiniGameNames = {
    "None",
    "RedLightGreenLight",
    "Gameplay_Sut_Dat",
    "MoveStopMove",
    "MoveStopMove_dark",
    "MoveStopMove_End",
    "GlassGameAddAsset",
    "CraftRunner",
    "Scene_TeamUp1",
    "RedLightGreenLight_reskin",
    "MoveStopMove_ios",
    "MoveStopMove_dark_ios",
    "MoveStopMove_End_ios",
    "GlassGameAddAsset_reskin",
    "CraftRunner_ios",
    "TugOfWar",
    "TugOfWar_Reskin",
    "Tachkeo_reskin",
    "SutDat_Reskin",
};

constexpr std::array<std::string_view, 23> kFormNames = {
    "None",
    "Form_Loading",
    "Form_Home_reskin_2",
    "RedLightGreenLight",
    "MoveStopMove",
    "MoveStopMove_dark",
    "MoveStopMove_End",
    "Gameplay_Sut_Dat",
    "Form_Loading2",
    "Form_Tutorial",
    "GlassGameAddAsset",
    "CraftRunner",
    "Scene_TeamUp1",
    "RedLightGreenLight_reskin",
    "MoveStopMove_ios",
    "MoveStopMove_dark_ios",
    "MoveStopMove_End_ios",
    "GlassGameAddAsset_reskin",
    "CraftRunner_ios",
    "TugOfWar",
    "TugOfWar_Reskin",
    "Tachkeo_reskin",
    "SutDat_Reskin",
};

constexpr std::array<std::string_view, 8> kPopupNames = {
    "None",           "Popup_Rate", "Popup_EndGame", "Popup_Revive",
    "Popup_Settings", "Popup_Skin", "Popup_Offer",   "Popup_WinAll",
};

template <typename Enum, std::size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, Enum value) {
    // A negative value becomes a very large index here, so the single upper check refuses it too.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view{};
}

template <typename Enum, std::size_t N>
std::optional<Enum> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view NameOf(MiniGame value) {
    return Lookup(kMiniGameNames, value);
}
std::string_view NameOf(FormUI value) {
    return Lookup(kFormNames, value);
}
std::string_view NameOf(PopupUI value) {
    return Lookup(kPopupNames, value);
}
std::optional<MiniGame> MiniGameFromName(std::string_view name) {
    return Find<MiniGame>(kMiniGameNames, name);
}
std::optional<FormUI> FormFromName(std::string_view name) {
    return Find<FormUI>(kFormNames, name);
}

}  // namespace game
