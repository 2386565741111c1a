#pragma once
// The player's whole progress in one plain record, stored as JSON text under the preference key
// "GameSave". Keys are written in the order of the fields below; reading starts from a default
// record, so a missing key keeps its default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wall_clock.h"

namespace game {

struct Skin_Save {
    int id = 0;
    std::string keyID;
    bool isUnlock = false;
    int amountVideAds = 0;

    Skin_Save() = default;
    Skin_Save(int index, std::string key)
        : id(index), keyID(std::move(key)), isUnlock(index == 0) {}
    friend bool operator==(const Skin_Save&, const Skin_Save&) = default;
};

struct MiniGame_Save {
    int id = 0;
    std::string keyID;
    bool isUnlock = false;
    int level = 0;

    MiniGame_Save() = default;
    MiniGame_Save(int index, std::string key) : id(index), keyID(std::move(key)) {}
    friend bool operator==(const MiniGame_Save&, const MiniGame_Save&) = default;
};

// Result markers of `listWinMinigame`.
enum class LevelResult : int { NotPlayed = 0, Lost = 1, Skipped = 2, Won = 3 };

struct GameSave {
    GameSave();  // both dates set to now

    bool isNew = true;
    int volumeMusic = 80;
    int volumeSound = 80;
    bool isVibrate = true;
    bool isNoAds = false;
    bool isTutCompleted = true;
    int starRate = -1;
    int idOffer = -1;
    bool isShowOffer = false;
    int gold = 0;
    int piggyBank = 0;
    int level = 0;
    int totalLevel = 0;
    bool isMan = true;
    bool isWoman = false;
    int idSkin_Hair = 0;
    int idSkin_Body = 0;
    int user_number = 1;
    int winMiniGameCount = 0;
    int victoryAllCount = 0;
    std::string timeInstall;
    std::string timeLastOpen;
    int daysPlayed = 0;
    int sessionCount = 0;
    int playTime = 0;
    int playTime_Session = 0;
    int dieCount_levelCur = 0;
    std::vector<Skin_Save> listSkins_Hair;
    std::vector<Skin_Save> listSkins_Body;
    std::vector<int> listWinMinigame;
    std::vector<MiniGame_Save> list_Minigames;

    friend bool operator==(const GameSave&, const GameSave&) = default;
};

// Gold and every counter stay within 0..kMaxCount: loading brings larger values down to it and
// every addition stops there, so no sum can overflow an int (nine digits also fit every label).
inline constexpr int kMaxCount = 999'999'999;

// `value + amount`, kept within `low`..`high` (computed without overflow).
int AddClamped(int value, int amount, int low = 0, int high = kMaxCount);

// True when the record holds anything a player would miss: levels, gold, wins, sessions,
// unlocked skins. A record without progress can be replaced by a fresh one at no loss.
bool HasProgress(const GameSave& save);

// Brings every value whose range does not depend on a catalogue into its range (volumes, star
// rating, result markers, the gender pair, gold and every counter); returns the names of the
// fields it changed.
std::vector<std::string> ClampToRanges(GameSave& save);

// JSON text with the keys in field order.
std::string ToJson(const GameSave& save);

// Parses stored text into a default record. Returns nothing when the text is not a JSON object
// (or is nested deeper than kJsonMaxDepth); keys of the wrong type keep their default and are
// listed in `problems`, and so is "isNew" when it is missing (every record written has it).
std::optional<GameSave> FromJson(std::string_view text,
                                 std::vector<std::string>* problems = nullptr);

// Dates as "dd/MM/yyyy HH:mm:ss".
std::string FormatDate(const engine::CalendarTime& time);
std::optional<engine::CalendarTime> ParseDate(std::string_view text);

// A day number that grows with every later calendar day, across month and year ends.
int DayNumber(const engine::CalendarTime& time);

}  // namespace game
