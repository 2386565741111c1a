/*
 * Numbers the mini-games, forms and popups and declares the lookups between those values and their
 * names. Each number is an index into a name table, so a new value goes at the end of its enum and
 * of its table together. NameOf covers all three enums, but only mini-games and forms can be found
 * again from a name.
 */
#pragma once
// The shell's names for mini-games, forms and popups. A value's name is the name of the scene or
// template it stands for.

#include <optional>
#include <string_view>

namespace game {

enum class MiniGame : int {
    None = 0,
    RedLightGreenLight = 1,
    Gameplay_Sut_Dat = 2,
    MoveStopMove = 3,
    MoveStopMove_dark = 4,
    MoveStopMove_End = 5,
    GlassGameAddAsset = 6,
    CraftRunner = 7,
    Scene_TeamUp1 = 8,
    RedLightGreenLight_reskin = 9,
    MoveStopMove_ios = 10,
    MoveStopMove_dark_ios = 11,
    MoveStopMove_End_ios = 12,
    GlassGameAddAsset_reskin = 13,
    CraftRunner_ios = 14,
    TugOfWar = 15,
    TugOfWar_Reskin = 16,
    Tachkeo_reskin = 17,
    SutDat_Reskin = 18,
};

// Shares many names with MiniGame under other numbers: TugOfWar is 19 here and 15 there. Convert
// through the name, not with a cast.
enum class FormUI : int {
    None = 0,
    Form_Loading = 1,
    Form_Home_reskin_2 = 2,
    RedLightGreenLight = 3,
    MoveStopMove = 4,
    MoveStopMove_dark = 5,
    MoveStopMove_End = 6,
    Gameplay_Sut_Dat = 7,
    Form_Loading2 = 8,
    Form_Tutorial = 9,
    GlassGameAddAsset = 10,
    CraftRunner = 11,
    Scene_TeamUp1 = 12,
    RedLightGreenLight_reskin = 13,
    MoveStopMove_ios = 14,
    MoveStopMove_dark_ios = 15,
    MoveStopMove_End_ios = 16,
    GlassGameAddAsset_reskin = 17,
    CraftRunner_ios = 18,
    TugOfWar = 19,
    TugOfWar_Reskin = 20,
    Tachkeo_reskin = 21,
    SutDat_Reskin = 22,
};

enum class PopupUI : int {
    None = 0,
    Popup_Rate = 1,
    Popup_EndGame = 2,
    Popup_Revive = 3,
    Popup_Settings = 4,
    Popup_Skin = 5,
    Popup_Offer = 6,
    Popup_WinAll = 7,
};

std::string_view NameOf(MiniGame value);
std::string_view NameOf(FormUI value);
std::string_view NameOf(PopupUI value);
// "None" is a known name, so it gives MiniGame::None; nullopt means the table has no such name.
std::optional<MiniGame> MiniGameFromName(std::string_view name);
std::optional<FormUI> FormFromName(std::string_view name);

// Scene names the shell loads itself.
inline constexpr std::string_view kSceneLoading = "Form_Loading";
inline constexpr std::string_view kSceneHome = "Form_Home_reskin_2";
inline constexpr std::string_view kSceneLoading2 = "Form_Loading2";

}  // namespace game
