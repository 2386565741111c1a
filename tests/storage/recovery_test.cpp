// Opening the store when files are damaged or missing, or when the data folder is unusable:
// every case gives a usable store (or a clear error), logs what happened and keeps the bad file.

#include "platform/core/log.h"
#include "platform/storage/preference_store.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

using storage_test::FilesStartingWith;
using storage_test::ReadFile;
using storage_test::TempFolder;
using storage_test::WriteFile;

// Breaks the files of a saved store, opens the folder again and checks what is recovered, logged
// and kept. SaveOldThenNew puts different values into the main file and the backup, so the value
// read back tells which one was loaded. DamageKinds supplies the ways of spoiling a good file.
// Where log lines are checked, the capture starts after the damage is done and before Open, so
// that it covers the recovery and not the setup. Files put aside are looked up by the start of
// their names.
constexpr const char* kDamagedMain = "prefs.json.damaged-";
// Neither prefix is the start of the other, so files kept from the main file and from the backup
// are counted apart.
constexpr const char* kDamagedBackup = "prefs.json.bak.damaged-";

// Saves twice so prefs.json holds "new" and the backup holds "old".
void SaveOldThenNew(const std::filesystem::path& folder) {
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder);
    ASSERT_TRUE(store);
    store->SetString("k", "old");
    store->SetInt("n", 1);
    // The first save has to reach the disk before the values change, because the second one turns
    // this file into the backup. Without it there would be no "old" to fall back to.
    ASSERT_TRUE(store->Flush());
    store->SetString("k", "new");
    store->SetInt("n", 2);
    ASSERT_TRUE(store->Flush());
}

// `make` gets the text of a healthy file and returns the text to put in its place. It is a plain
// function pointer, so the lambdas given for it can't capture anything.
struct Damage {
    const char* name;
    std::string (*make)(const std::string& goodFile);
};

const std::vector<Damage>& DamageKinds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Damage> kinds = {
        {"truncated JSON", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"cut before the closing brace",
         [](const std::string& good) { return good.substr(0, good.rfind('}')); }},
        {"garbage bytes",
         [](const std::string&) {
             // The literal is split after \x7f because a hex escape takes every hex digit that
             // follows, and the "E" would become part of it.
             static constexpr char kJunk[] =
                 "\x7f"
                 "ELF\x00\x01\xff\xfe junk \x80";
             // The length is given because the junk has a zero byte inside, which would otherwise
             // end the string. The 1 taken off is the literal's own closing zero.
             return std::string(kJunk, sizeof kJunk - 1);
         }},
        {"zeroed blocks", [](const std::string& good) { return std::string(good.size(), '\0'); }},
        {"empty file", [](const std::string&) { return std::string(); }},
        {"JSON array instead of object",
         [](const std::string&) { return std::string(R"(["k", "new"])"); }},
        {"JSON string instead of object",
         [](const std::string&) { return std::string(R"("new")"); }},
        {"invalid UTF-8", [](const std::string&) { return std::string("{\"k\": \"\xc3\x28\"}"); }},
        {"trailing junk", [](const std::string& good) { return good + "\x01garbage"; }},
    };
    return kinds;
}

TEST(PreferenceRecovery, DamagedMainFileFallsBackToTheBackupAndIsKeptAside) {
    for (const Damage& damage : DamageKinds()) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        SaveOldThenNew(folder.Path());
        const std::string damaged = damage.make(ReadFile(folder / "prefs.json"));
        WriteFile(folder / "prefs.json", damaged);

        Log::Capture capture;
        std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(store);
        EXPECT_GE(capture.Count(LogLevel::Error), 1);
        // Both values must come from the backup; "old" together with 2 would mean that the two
        // files had been mixed.
        EXPECT_EQ(store->GetString("k"), "old");
        EXPECT_EQ(store->GetInt("n"), 1);

        const auto aside = FilesStartingWith(folder.Path(), kDamagedMain);
        ASSERT_EQ(aside.size(), 1u);
        // The kept file must hold the damaged bytes unchanged, and the log must name its path so
        // that a user can find it.
        EXPECT_EQ(ReadFile(aside[0]), damaged);
        EXPECT_TRUE(capture.Contains(aside[0].string()));

        // The recovered table is written back as the main file straight away on the next save.
        EXPECT_TRUE(store->HasUnsavedChanges());
        ASSERT_TRUE(store->Flush());
        // Destroys the recovered store before the folder is opened again, so the next one starts
        // from the files alone.
        store.reset();
        Log::Capture reopenCapture;
        store = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(store);
        EXPECT_EQ(reopenCapture.Count(LogLevel::Error), 0);
        EXPECT_EQ(store->GetString("k"), "old");
        // Still one: the second Open found a healthy main file and put nothing more aside.
        EXPECT_EQ(FilesStartingWith(folder.Path(), kDamagedMain).size(), 1u);
    }
}

TEST(PreferenceRecovery, BothFilesDamagedGivesAnEmptyUsableStore) {
    TempFolder folder;
    SaveOldThenNew(folder.Path());
    WriteFile(folder / "prefs.json", "{\"k\": ");
    // The explicit length keeps the three zero bytes; without it the string would be empty.
    WriteFile(folder / "prefs.json.bak", std::string("\0\0\0", 3));

    Log::Capture capture;
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store);
    EXPECT_GE(capture.Count(LogLevel::Error), 3);  // main damaged, backup damaged, starting empty
    EXPECT_TRUE(capture.Contains("starting empty"));
    EXPECT_FALSE(store->HasKey("k"));
    // Damaged files are moved, not copied, so both original names are free for the next save.
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.bak"));

    const auto mainAside = FilesStartingWith(folder.Path(), kDamagedMain);
    const auto backupAside = FilesStartingWith(folder.Path(), kDamagedBackup);
    ASSERT_EQ(mainAside.size(), 1u);
    ASSERT_EQ(backupAside.size(), 1u);
    EXPECT_EQ(ReadFile(mainAside[0]), "{\"k\": ");
    EXPECT_EQ(ReadFile(backupAside[0]), std::string("\0\0\0", 3));

    // An empty store after double damage must still work fully: it saves, and the next Open reads
    // the new file.
    store->SetString("k", "fresh");
    ASSERT_TRUE(store->Flush());
    store.reset();
    store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("k"), "fresh");
}

TEST(PreferenceRecovery, RepeatedDamageNeverOverwritesAKeptFile) {
    TempFolder folder;
    const std::string damages[] = {"first", "second", "third"};
    for (const std::string& damage : damages) {
        // None of the three words is valid JSON, so each Open puts the file aside and leaves the
        // name free for the next one.
        WriteFile(folder / "prefs.json", damage);
        // The opens follow each other at once, so the names of the kept files must differ even
        // when almost no time passes between them.
        ASSERT_TRUE(PreferenceStore::Open(folder.Path()));
    }
    std::vector<std::string> kept;
    for (const auto& path : FilesStartingWith(folder.Path(), kDamagedMain)) {
        kept.push_back(ReadFile(path));
    }
    // Sorted because the order in which the kept files are listed doesn't matter, only that all
    // three texts survive.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(PreferenceRecovery, MissingMainFileFallsBackToTheBackup) {
    TempFolder folder;
    SaveOldThenNew(folder.Path());
    std::filesystem::remove(folder / "prefs.json");

    Log::Capture capture;
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(capture.Contains("missing"));
    EXPECT_EQ(store->GetString("k"), "old");
    // A missing file is no damage, so there is nothing to put aside.
    EXPECT_TRUE(FilesStartingWith(folder.Path(), kDamagedMain).empty());
}

TEST(PreferenceRecovery, UnsupportedEntriesAreSkippedAndTheFileIsCopiedAside) {
    TempFolder folder;
    const std::string original =
        R"({"a": null, "b": [1, 2], "c": {"d": 1}, "e": true, "name": "Ash", "level": 3})";
    WriteFile(folder / "prefs.json", original);

    Log::Capture capture;
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "one line names the copy";
    // One warning for each of "a", "b", "c" and "e"; the two usable entries cause none.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    // The keys are searched with their quotes, since a bare letter would match almost any log
    // line.
    for (const char* key : {"\"a\"", "\"b\"", "\"c\"", "\"e\""}) {
        EXPECT_TRUE(capture.Contains(key)) << key;
    }
    EXPECT_EQ(store->GetString("name"), "Ash");
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_FALSE(store->HasKey("a"));
    // Nested values stay readable as compact JSON, so [1, 2] comes back as [1,2], though HasKey
    // doesn't count them as preferences. An entry that was read normally, such as "name", gives
    // nullopt.
    EXPECT_EQ(store->SkippedNestedJson("b"), "[1,2]");
    EXPECT_EQ(store->SkippedNestedJson("c"), R"({"d":1})");
    EXPECT_EQ(store->SkippedNestedJson("name"), std::nullopt);
    EXPECT_TRUE(store->HoldsBackup()) << "the table lost entries";
    EXPECT_EQ(ReadFile(folder / "prefs.json"), original) << "the file itself stays in place";
    const auto copies = FilesStartingWith(folder.Path(), kDamagedMain);
    // Unlike a damaged file, this one is copied and stays in place, because the rest of it is
    // usable. The copy keeps the skipped entries even after a later save rewrites the main file.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), original);
}

TEST(PreferenceRecovery, MissingFolderIsCreatedWithItsParents) {
    TempFolder folder;
    const std::filesystem::path data = folder / "a/b/c";
    std::optional<PreferenceStore> store = PreferenceStore::Open(data);
    ASSERT_TRUE(store);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    // Path() is absolute even when the folder was given as a relative path.
    EXPECT_EQ(store->Path(), std::filesystem::absolute(data / "prefs.json"));
    store->SetInt("k", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json"));
}

TEST(PreferenceRecovery, UnusableFolderGivesAClearError) {
    // These fail for root too: permission bits alone would not.
    struct Case {
        const char* what;
        // Sets the scene inside the case's own folder and returns the data path to open.
        std::filesystem::path (*prepare)(const TempFolder& folder);
    };
    const Case cases[] = {
        {"folder below a regular file",
         [](const TempFolder& f) {
             // No folder can be created below a regular file, whatever the user's rights.
             WriteFile(f / "file", "x");
             return f / "file/data";
         }},
        {"data folder is a regular file",
         [](const TempFolder& f) {
             WriteFile(f / "file", "x");
             return f / "file";
         }},
        {"no file can be created in the folder",
         [](const TempFolder& f) {
             // A folder takes the name of the store's temporary file, so that file can't be
             // created. The data folder itself looks fine, so Open has to find this out by trying
             // to write and not leave it to the first save.
             std::filesystem::create_directories(f / "data/prefs.json.tmp");
             return f / "data";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path data = c.prepare(folder);
        std::string error;
        Log::Capture capture;
        EXPECT_FALSE(PreferenceStore::Open(data, &error));
        EXPECT_NE(error.find(data.string()), std::string::npos) << error;
        // The log must carry the same message as the error string, so a caller that passes no
        // pointer loses nothing.
        EXPECT_TRUE(capture.Contains(error));
        EXPECT_FALSE(PreferenceStore::Open(data)) << "a null error pointer is allowed";
    }
}

}  // namespace
}  // namespace engine
