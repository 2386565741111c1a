/*
 * Checks how the saved record is created, merged, repaired and written, by launching the shell and
 * comparing the record in memory with the text in the store. Tests that span launches change the
 * record, save it and call Launch again on the same data folder. They must clear isNew before that
 * save, because a record still marked new is discarded at the next launch. Others write raw JSON
 * before the first launch, to see what loading makes of damaged input.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {
namespace {

TEST_F(ShellTest, FirstLaunchWritesAFreshRecordStillMarkedNew) {
    Launch();
    ASSERT_TRUE(DataManager::ins && DataManager::ins->isLoaded);
    const auto stored = FromJson(StoredText());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isNew);
    EXPECT_EQ(stored->sessionCount, 0);
    EXPECT_EQ(stored->listWinMinigame, (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(stored->listSkins_Hair.size(), hairCatalogue.size());
    // Only the first hair is owned from the start; it is the default one.
    for (std::size_t i = 0; i < stored->listSkins_Hair.size(); ++i) {
        EXPECT_EQ(stored->listSkins_Hair[i].isUnlock, i == 0);
    }
    EXPECT_EQ(stored->list_Minigames[2].keyID, "MoveStopMove_ios");
    EXPECT_EQ(stored->timeInstall, "14/03/2026 09:00:00");
}

TEST_F(ShellTest, RecordStillMarkedNewIsThrownAwayOnTheNextLaunch) {
    Launch();
    save().gold = 500;  // progress made before the loading form ever showed
    DataManager::ins->SaveGame();
    Launch();
    // The 500 did reach the store, but isNew was still true there, so loading began again from a
    // fresh record and counted no session.
    EXPECT_EQ(save().gold, 0);
    EXPECT_EQ(save().sessionCount, 0);
}

// Two launch times and what the record must hold after the second launch.
struct LaunchCase {
    const char* name;
    engine::CalendarTime first;
    engine::CalendarTime second;
    int daysPlayed;
    int playTimeSession;
};

TEST_F(ShellTest, SessionsAndDaysAcrossLaunches) {
    // Days are counted by calendar date, not by elapsed hours: 23:00 to 00:00 is one hour but a
    // new day. The play time of 4 set below survives within a day and restarts at 0 on a new one.
    // A clock moved back counts as the same day.
    const LaunchCase cases[] = {
        {"same day", {2026, 3, 14, 9}, {2026, 3, 14, 22}, 0, 4},
        {"next day", {2026, 3, 14, 23}, {2026, 3, 15, 0}, 1, 0},
        {"year end", {2025, 12, 31, 23}, {2026, 1, 1, 0}, 1, 0},
        {"clock moved back", {2026, 3, 14, 9}, {2026, 3, 10, 9}, 0, 4},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an empty folder the session count would run on from the case before and not end
        // at 1.
        std::filesystem::remove_all(dataDir);
        SetNow(c.first);
        Launch();
        save().isNew = false;  // the loading form has shown
        save().playTime_Session = 4;
        DataManager::ins->SaveGame();
        SetNow(c.second);
        Launch();
        EXPECT_EQ(save().sessionCount, 1);
        EXPECT_EQ(save().daysPlayed, c.daysPlayed);
        EXPECT_EQ(save().playTime_Session, c.playTimeSession);
        // The last opening time follows the clock even when the clock has moved back.
        EXPECT_EQ(save().timeLastOpen, FormatDate(c.second));
    }
}

TEST_F(ShellTest, CataloguesMergeByKeyAndMarkersByPosition) {
    Launch();
    save().isNew = false;
    save().listSkins_Hair[2].isUnlock = true;  // hair_long owned
    save().listSkins_Hair[4].isUnlock = true;  // hair_mohawk owned...
    save().listSkins_Hair[4].amountVideAds = 1;
    // Three different markers, so any reordering along with the mini-games would be seen.
    save().listWinMinigame = {3, 1, 2};
    save().list_Minigames[1].isUnlock = true;  // Tachkeo's stored entry
    DataManager::ins->SaveGame();

    // Next version: the hair catalogue is reordered and loses hair_mohawk; the mini-game
    // catalogue is reordered and grows.
    hairCatalogue = {hairCatalogue[2], hairCatalogue[0], hairCatalogue[1], hairCatalogue[5]};
    Launch({MiniGame::Tachkeo_reskin, MiniGame::RedLightGreenLight_reskin,
            MiniGame::MoveStopMove_ios, MiniGame::TugOfWar_Reskin});

    const auto& hair = save().listSkins_Hair;
    ASSERT_EQ(hair.size(), 4u);
    EXPECT_EQ(hair[0].keyID, "hair_long");
    EXPECT_TRUE(hair[0].isUnlock) << "ownership follows the key";
    EXPECT_TRUE(hair[1].isUnlock) << "hair_short was owned as the old default";
    EXPECT_FALSE(hair[2].isUnlock);
    for (const Skin_Save& s : hair)
        EXPECT_NE(s.keyID, "hair_mohawk");
    // The list holds positions, so it has to be rebuilt for the new catalogue: the entry that was
    // at index 5 now stands at 3.
    EXPECT_EQ(DataManager::ins->list_IDHairVIP, (std::vector<int>{3}));

    // The new fourth place starts at 0, while the first three keep their values although other
    // mini-games now stand there.
    EXPECT_EQ(save().listWinMinigame, (std::vector<int>{3, 1, 2, 0})) << "markers stay in place";
    EXPECT_EQ(save().list_Minigames[0].keyID, "Tachkeo_reskin");
    EXPECT_TRUE(save().list_Minigames[0].isUnlock) << "the stored entry takes the new place";
    EXPECT_EQ(save().list_Minigames[0].id, 1) << "with its stored id";

    // A shrunk catalogue drops the extra markers and brings the level back into range.
    save().level = 3;
    DataManager::ins->SaveGame();
    Launch({MiniGame::RedLightGreenLight_reskin, MiniGame::Tachkeo_reskin});
    EXPECT_EQ(save().listWinMinigame.size(), 2u);
    // Level 3 was the last of four; with two mini-games left the highest index is 1.
    EXPECT_EQ(save().level, 1);
}

TEST_F(ShellTest, DamagedValuesAreBroughtIntoRange) {
    // Each value breaks one rule of the record, and the marker list is also too long for the three
    // mini-games.
    WriteStored(DataManager::kSaveKey,
                R"({"isNew": false, "volumeMusic": -20, "volumeSound": 250, "level": 40,
                    "idSkin_Hair": 99, "isMan": false, "isWoman": false, "starRate": 9,
                    "victoryAllCount": -1, "listWinMinigame": [3, 7, -2, 1, 1, 1, 1]})");
    Launch();
    EXPECT_EQ(save().volumeMusic, 0);
    EXPECT_EQ(save().volumeSound, 100);
    // Held to the last index of three mini-games, whereas the impossible hair index below falls
    // back to the default 0, not to the nearest end.
    EXPECT_EQ(save().level, 2);
    EXPECT_EQ(save().idSkin_Hair, 0);
    // Exactly one of the two must be set; the stored text had neither.
    EXPECT_TRUE(save().isMan != save().isWoman);
    EXPECT_EQ(save().starRate, 5);
    EXPECT_EQ(save().victoryAllCount, 0);
    // The valid 3 stays, 7 and -2 each become 0, and the entries past the third are dropped.
    EXPECT_EQ(save().listWinMinigame, (std::vector<int>{3, 0, 0}));
}

TEST_F(ShellTest, UnreadableRecordStartsFreshAndKeepsTheTextAside) {
    // The text breaks off before its closing brace, so it cannot be parsed at all, unlike readable
    // text with bad values.
    WriteStored(DataManager::kSaveKey, "{\"isNew\": false, \"gold\": 9");
    engine::Log::Capture capture;
    Launch();
    EXPECT_TRUE(DataManager::ins->isLoaded) << "start-up must never hang on a damaged record";
    EXPECT_EQ(save().gold, 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    // The text is kept unchanged under a key of its own, so the fresh record cannot overwrite the
    // only copy.
    EXPECT_EQ(engine::PlayerPrefs::GetString(DataManager::kDamagedKey),
              "{\"isNew\": false, \"gold\": 9");
}

TEST_F(ShellTest, ChangeGoldReportsAndSavesButNotForZero) {
    std::vector<std::string> reports;
    Hooks().earnCurrency = [&](int amount, std::string_view source) {
        reports.push_back("earn " + std::to_string(amount) + " " + std::string(source));
    };
    Hooks().spendCurrency = [&](int amount, std::string_view item) {
        reports.push_back("spend " + std::to_string(amount) + " " + std::string(item));
    };
    Launch();
    const std::string before = StoredText();
    DataManager::ins->ChangeGold(0, "EndGame", true);
    EXPECT_TRUE(reports.empty());
    DataManager::ins->ChangeGold(200, "EndGame", true);
    DataManager::ins->ChangeGold(-150, "BuySkinHair_Gold", true);
    // The last argument turns reporting off but not saving: this 1000 is missing from the reports
    // yet is part of the stored 0 + 200 - 150 + 1000 = 1050. Spending is reported as a positive
    // amount.
    DataManager::ins->ChangeGold(1000, "Cheat", false);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"earn 200 EndGame", "spend 150 BuySkinHair_Gold"}));
    EXPECT_EQ(FromJson(StoredText())->gold, 1050) << "every change is on disk at once";
    EXPECT_NE(StoredText(), before);
}

TEST_F(ShellTest, NothingIsSavedBeforeTheRecordIsLoaded) {
    engine::Engine engine;
    auto store = engine::PreferenceStore::Open(dataDir);
    ASSERT_TRUE(store);
    engine::Preferences::Install(engine, std::move(*store));
    // No frame is run, so the manager has not loaded anything. A save at this point would replace
    // a player's stored record with default values.
    DataManager& dm = engine.world().CreateObject("dm").AddComponent<DataManager>();
    dm.gameSave.gold = 77;
    dm.SaveGame();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(DataManager::kSaveKey));
}

TEST_F(ShellTest, SkipAdsForcesNoAdsAtEveryLoad) {
    skipAds = true;
    Launch();
    EXPECT_TRUE(save().isNoAds);
}

TEST_F(ShellTest, PauseAndQuitSaveTheRecord) {
    Launch();
    save().isNew = false;
    save().gold = 42;
    running->SendApplicationPause(true);
    EXPECT_EQ(FromJson(StoredText())->gold, 42);
    // Changed after the pause, so a stored 43 can only come from the save on quitting.
    save().gold = 43;
    Quit();
    EXPECT_EQ(FromJson(StoredText())->gold, 43);
}

}  // namespace
}  // namespace game::test
