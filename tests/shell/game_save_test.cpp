/*
 * Checks the text form of a GameSave and the helpers for the dates kept beside it. The JSON tests
 * send a record through ToJson and FromJson and look at key order, a full round trip, partly
 * readable text and text that gives no record. The date tests do the same for FormatDate and
 * ParseDate, then compare DayNumber values. The functions are called directly on values built in
 * the test, with no engine or data folder, so the tests do not depend on their order.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/core/game_save.h"

namespace game {
namespace {

TEST(GameSaveJson, KeysAreWrittenInFieldOrderAndRoundTrip) {
    GameSave save;
    save.isNew = false;
    save.gold = 1234;
    save.level = 2;
    save.timeLastOpen = "01/02/2026 03:04:05";
    // The second skin differs in a field inside a list element, so the round trip also proves that
    // nested values survive.
    save.listSkins_Hair = {Skin_Save(0, "hair_short"), Skin_Save(1, "hair_spiky")};
    save.listSkins_Hair[1].amountVideAds = 1;
    save.listWinMinigame = {3, 1, 0};
    save.list_Minigames = {MiniGame_Save(0, "RedLightGreenLight_reskin")};

    const std::string text = ToJson(save);
    // ordered_json keeps the keys as they stand in the text; plain nlohmann::json would sort them
    // by name and hide the written order.
    const auto parsed = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed.items())
        keys.push_back(key);
    // The comparison covers names, count and order, so a key added, renamed or moved in the record
    // must be changed here too.
    const std::vector<std::string> expected = {"isNew",
                                               "volumeMusic",
                                               "volumeSound",
                                               "isVibrate",
                                               "isNoAds",
                                               "isTutCompleted",
                                               "starRate",
                                               "idOffer",
                                               "isShowOffer",
                                               "gold",
                                               "piggyBank",
                                               "level",
                                               "totalLevel",
                                               "isMan",
                                               "isWoman",
                                               "idSkin_Hair",
                                               "idSkin_Body",
                                               "user_number",
                                               "winMiniGameCount",
                                               "victoryAllCount",
                                               "timeInstall",
                                               "timeLastOpen",
                                               "daysPlayed",
                                               "sessionCount",
                                               "playTime",
                                               "playTime_Session",
                                               "dieCount_levelCur",
                                               "listSkins_Hair",
                                               "listSkins_Body",
                                               "listWinMinigame",
                                               "list_Minigames"};
    EXPECT_EQ(keys, expected);

    // `parsed` is const, so operator[] cannot create a missing element: the two lists filled above
    // must not be empty.
    std::vector<std::string> skinKeys;
    for (const auto& [key, value] : parsed["listSkins_Hair"][0].items())
        skinKeys.push_back(key);
    EXPECT_EQ(skinKeys, (std::vector<std::string>{"id", "keyID", "isUnlock", "amountVideAds"}));
    std::vector<std::string> gameKeys;
    for (const auto& [key, value] : parsed["list_Minigames"][0].items())
        gameKeys.push_back(key);
    EXPECT_EQ(gameKeys, (std::vector<std::string>{"id", "keyID", "isUnlock", "level"}));

    const auto back = FromJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, save);
}

TEST(GameSaveJson, MissingKeysKeepDefaultsAndWrongTypesAreReported) {
    std::vector<std::string> problems;
    // One key is good, one has the wrong type and the rest are absent. "level" is reported and
    // stays 0, while the absent volumeMusic takes 80 without a report.
    const auto save = FromJson(R"({"gold": 50, "level": "three", "isVibrate": false})", &problems);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->gold, 50);
    EXPECT_EQ(save->level, 0);
    EXPECT_FALSE(save->isVibrate);
    EXPECT_EQ(save->volumeMusic, 80);
    EXPECT_TRUE(save->isNew);
    // The vectors compare in order: isNew comes after "level" although it is the first key
    // written.
    EXPECT_EQ(problems, (std::vector<std::string>{"level", "isNew"}))
        << "every record written has isNew: its absence is damage";
}

TEST(GameSaveJson, TextThatIsNotARecordIsRefused) {
    // "[1,2]" and "42" are valid JSON, so parsing alone is not enough: the top level has to be an
    // object.
    for (const char* text : {"", "not json", "[1,2]", "{\"gold\": 1", "42"}) {
        EXPECT_FALSE(FromJson(text)) << text;
    }
}

TEST(GameSaveDates, FormatAndParseTheStoredPattern) {
    // Day and month differ, so swapping them would show: 9 January must give 09/01, with single
    // digits padded.
    const engine::CalendarTime t{2026, 1, 9, 7, 5, 3};
    EXPECT_EQ(FormatDate(t), "09/01/2026 07:05:03");
    EXPECT_EQ(ParseDate("09/01/2026 07:05:03"), t);
    // In turn: no padding, day 32, wrong separators, month 13, empty text, and a letter in the
    // seconds.
    for (const char* bad : {"9/1/2026 07:05:03", "32/01/2026 00:00:00", "01-01-2026 00:00:00",
                            "01/13/2026 00:00:00", "", "01/01/2026 00:00:0x"}) {
        EXPECT_FALSE(ParseDate(bad)) << bad;
    }
}

TEST(GameSaveDates, DayNumberGrowsAcrossMonthAndYearEnds) {
    // Only growth is required, not a step of one. From 31 December to 30 January both day and
    // month fall, so the year has to outweigh them.
    const std::pair<engine::CalendarTime, engine::CalendarTime> later[] = {
        {{2025, 12, 31}, {2026, 1, 1}},
        {{2025, 1, 31}, {2025, 2, 1}},
        {{2024, 2, 29}, {2024, 3, 1}},
        {{2025, 12, 31}, {2026, 1, 30}},
    };
    for (const auto& [before, after] : later) {
        EXPECT_GT(DayNumber(after), DayNumber(before)) << FormatDate(before);
    }
    // The fourth value is the hour: 1 and 23 on the same date must give one day number.
    EXPECT_EQ(DayNumber({2026, 5, 5, 1}), DayNumber({2026, 5, 5, 23}));
}

}  // namespace
}  // namespace game
