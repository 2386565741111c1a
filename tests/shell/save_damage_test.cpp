// A damaged GameSave loses only what is damaged: every readable field is kept, the text as it
// was stays under GameSave_damaged, and the preference backup is not replaced that run.

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/preference_json.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/temp_folder.h"

namespace game::test {
namespace {

// A record after some play, as the game writes it.
std::string PlayedRecord() {
    // Progress sits in several fields, so a test can tell a record that was kept from one that was
    // reset to defaults.
    GameSave played;
    played.isNew = false;
    played.gold = 740;
    played.totalLevel = 6;
    played.winMiniGameCount = 5;
    played.sessionCount = 3;
    played.listWinMinigame = {3, 3, 1};
    return ToJson(played);
}

// `text` with its "isNew" replaced by `value` (or removed when `value` is null).
std::string WithIsNew(const std::string& text, const char* value) {
    // ordered_json keeps the other keys in place, so the result differs from a good record only in
    // its flag.
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(text);
    if (value == nullptr) {
        record.erase("isNew");
    } else {
        // `value` is JSON text: "0" becomes a number, and "false" within its own quotes becomes a
        // string and not a boolean.
        record["isNew"] = nlohmann::ordered_json::parse(value);
    }
    return record.dump();
}

// The tests place a record on disk before Launch, then compare what the game loaded with what the
// preferences, the damaged copy and the backup hold.
class SaveDamageTest : public ShellTest {
  protected:
    // The "GameSave" entry of the backup file.
    std::optional<GameSave> BackupRecord() {
        // Gives nullopt when the file cannot be decoded, has no save entry, or holds text that
        // FromJson refuses, so callers check it before reading a field.
        const std::string text = test_support::ReadFile(dataDir / "prefs.json.bak");
        std::string error;
        const auto decoded = engine::DecodePreferences(text, error);
        if (!decoded) return std::nullopt;
        const auto found = decoded->values.find(DataManager::kSaveKey);
        if (found == decoded->values.end()) return std::nullopt;
        return FromJson(std::get<std::string>(found->second));
    }
};

TEST_F(SaveDamageTest, ABadIsNewFlagKeepsTheProgress) {
    // Missing, number, string, null and array: none of them is a JSON boolean, so the flag has to
    // be judged from the rest of the record.
    const char* flags[] = {nullptr, "0", "\"false\"", "null", "[]"};
    for (const char* flag : flags) {
        SCOPED_TRACE(flag == nullptr ? "missing" : flag);
        // The engine is closed before its folder is wiped, and the wipe keeps a damaged copy or
        // backup of the previous case out of this one.
        Quit();
        std::filesystem::remove_all(dataDir);
        const std::string stored = WithIsNew(PlayedRecord(), flag);
        WriteStored(DataManager::kSaveKey, stored);
        // Must exist before Launch, since the message about the flag is logged while the record
        // loads.
        engine::Log::Capture capture;
        Launch();
        EXPECT_FALSE(save().isNew) << "a record with progress is not new";
        EXPECT_EQ(save().gold, 740);
        EXPECT_EQ(save().totalLevel, 6);
        EXPECT_EQ(save().winMiniGameCount, 5);
        // Three stored sessions plus this launch make 4, which a record treated as new would not
        // reach.
        EXPECT_EQ(save().sessionCount, 4) << "the launch counts as a session";
        EXPECT_EQ(save().listWinMinigame, (std::vector<int>{3, 3, 1}));
        EXPECT_EQ(engine::PlayerPrefs::GetString(DataManager::kDamagedKey), stored);
        EXPECT_TRUE(capture.Contains("isNew"));
    }
}

TEST_F(SaveDamageTest, ABadFlagOnARecordWithoutProgressStartsAFreshOne) {
    // The flag is missing here too, but a volume is no progress, so the player counts as new and
    // no session is added. The old text is still kept.
    WriteStored(DataManager::kSaveKey, R"({"volumeMusic": 30})");
    Launch();
    EXPECT_TRUE(save().isNew);
    EXPECT_EQ(save().sessionCount, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(DataManager::kDamagedKey), R"({"volumeMusic": 30})");
}

TEST_F(SaveDamageTest, ARecordStoredAsAnObjectIsStillRead) {
    // Written by hand (or by another tool) without the quotes around the record.
    const std::string record = PlayedRecord();
    // The record goes in as a nested object, where the game itself stores a string holding JSON.
    test_support::WriteFile(dataDir / "prefs.json", "{\"GameSave\": " + record + "}");
    Launch();
    EXPECT_FALSE(save().isNew);
    EXPECT_EQ(save().gold, 740);
    EXPECT_EQ(save().totalLevel, 6);
    Quit();
    const auto back = FromJson(StoredText());
    ASSERT_TRUE(back) << "saved back as the usual text";
    EXPECT_EQ(back->gold, 740);
}

TEST_F(SaveDamageTest, ANullRecordStartsAfreshButTheFileIsKeptAndTheBackupHeld) {
    // A null entry has no record text to set aside, so the whole file is copied instead; the extra
    // "Money" key shows that the copy is complete.
    const std::string original = R"({"GameSave": null, "Money": "x"})";
    test_support::WriteFile(dataDir / "prefs.json", original);
    // dump() on a JSON string adds the quotes and escapes, so the backup holds the record in its
    // usual stored form.
    test_support::WriteFile(dataDir / "prefs.json.bak",
                            "{\"GameSave\": " + nlohmann::json(PlayedRecord()).dump() + "}");
    Launch();
    EXPECT_TRUE(save().isNew);
    // Saves twice, because the backup runs one save behind: a single save might not show that the
    // good record gets pushed out.
    DataManager::ins->ChangeGold(5, "test", false);
    DataManager::ins->ChangeGold(5, "test", false);
    Quit();
    // One damaged file must leave exactly one copy, however many saves follow in that run.
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        if (entry.path().filename().string().starts_with("prefs.json.damaged-")) {
            ++copies;
            EXPECT_EQ(test_support::ReadFile(entry.path()), original);
        }
    }
    EXPECT_EQ(copies, 1);
    const auto backup = BackupRecord();
    ASSERT_TRUE(backup) << "the backup is left as it was";
    EXPECT_EQ(backup->gold, 740);
}

TEST_F(SaveDamageTest, TheBackupKeepsTheGoodRecordWhileADamagedOneIsPlayed) {
    WriteStored(DataManager::kSaveKey, PlayedRecord());  // the good record...
    // The same record with only its gold out of range; -50 is raised to 0 on load and marks the
    // record as damaged.
    GameSave damaged = *FromJson(PlayedRecord());
    damaged.gold = -50;
    WriteStored(DataManager::kSaveKey, ToJson(damaged));  // ...is now the backup
    Launch();
    EXPECT_EQ(save().gold, 0);
    // Saves in the same run: the backup must still hold the good record.
    for (int i = 0; i < 3; ++i) {
        DataManager::ins->ChangeGold(10, "test", false);
    }
    Quit();
    const auto backup = BackupRecord();
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->gold, 740) << "the backup is the good record from before the damage";
    // A clean record refreshes the backup again on the next launch.
    Launch();
    // Gold goes from 30 to 31 and then 32. The backup holds the state before the last save, hence
    // 31.
    DataManager::ins->ChangeGold(1, "test", false);
    DataManager::ins->ChangeGold(1, "test", false);
    Quit();
    const auto later = BackupRecord();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->gold, 30 + 1);
}

TEST_F(SaveDamageTest, NumbersOutOfRangeTakeTheNearestAllowedValue) {
    // `gold` is kept as text because some of the values do not fit in an int.
    struct Case {
        const char* name;
        const char* gold;
        int loaded;
    };
    // -1 and 2147483000 fit in 32 bits and are moved to the nearer bound, 0 or kMaxCount. The two
    // larger numbers do not fit and load as 0, not as the cap.
    const Case cases[] = {
        {"negative", "-1", 0},
        {"largest unsigned 64-bit", "18446744073709551615", 0},
        {"beyond int32", "4294967296", 0},
        {"above the cap", "2147483000", kMaxCount},
        {"in range", "2000", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quit();
        std::filesystem::remove_all(dataDir);
        // The flag and totalLevel are good, so gold alone decides whether a damaged copy is kept.
        const std::string stored =
            std::string(R"({"isNew": false, "totalLevel": 2, "gold": )") + c.gold + "}";
        WriteStored(DataManager::kSaveKey, stored);
        Launch();
        EXPECT_EQ(save().gold, c.loaded);
        EXPECT_EQ(save().totalLevel, 2);
        // Pulling a number into range counts as damage as well; only 2000 loads unchanged and
        // leaves no copy.
        const bool damaged = c.loaded != 2000;
        EXPECT_EQ(engine::PlayerPrefs::HasKey(DataManager::kDamagedKey), damaged);
    }
}

TEST_F(SaveDamageTest, GoldSaturatesInsteadOfWrapping) {
    WriteStored(DataManager::kSaveKey, R"({"isNew": false, "gold": 999999000})");
    Launch();
    // 999999000 + 600 still fits. The next 600 would give 1000000200 and stops at kMaxCount
    // instead.
    DataManager::ins->ChangeGold(600, "EndGame", false);
    EXPECT_EQ(save().gold, 999999600);
    DataManager::ins->ChangeGold(600, "EndGame", false);
    EXPECT_EQ(save().gold, kMaxCount);
    // Adding the largest int to a full purse would overflow a plain int sum, and taking away the
    // smallest must end at 0, not below.
    DataManager::ins->ChangeGold(std::numeric_limits<int>::max(), "EndGame", false);
    EXPECT_EQ(save().gold, kMaxCount);
    DataManager::ins->ChangeGold(std::numeric_limits<int>::min(), "Skin", false);
    EXPECT_EQ(save().gold, 0);
    Quit();
    const auto back = FromJson(StoredText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gold, 0);
}

TEST(AddClamped, StaysInRange) {
    struct Case {
        int value, amount, low, high, expected;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The kMax and kMin rows have sums outside int, so the addition itself must not wrap before
    // the bounds apply. The last row, -7 + 2 = -5, lies inside its bounds and is left alone, below
    // zero as it is.
    const Case cases[] = {
        {5, 3, 0, kMaxCount, 8},        {kMaxCount, 1, 0, kMaxCount, kMaxCount},
        {kMax, kMax, kMin, kMax, kMax}, {kMin, kMin, kMin, kMax, kMin},
        {3, -5, 0, kMaxCount, 0},       {-7, 2, -10, 10, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddClamped(c.value, c.amount, c.low, c.high), c.expected)
            << c.value << " + " << c.amount;
    }
}

TEST(GameSaveJson, DeeplyNestedTextIsRefusedWithoutRecursion) {
    // The brackets balance, so the text is valid JSON and is refused for its depth alone. A reader
    // that calls itself once per level could run out of stack on 60000 of them.
    const std::string deep =
        R"({"isNew": false, "gold": )" + std::string(60000, '[') + std::string(60000, ']') + "}";
    EXPECT_FALSE(FromJson(deep));
    // Three levels under an unknown key are accepted, so neither modest nesting nor a foreign key
    // costs the player the record.
    const std::string shallow = R"({"isNew": false, "gold": 5, "x": [[[1]]]})";
    ASSERT_TRUE(FromJson(shallow));
    EXPECT_EQ(FromJson(shallow)->gold, 5);
}

}  // namespace
}  // namespace game::test
