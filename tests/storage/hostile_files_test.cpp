// The data folder as a hostile user or a broken disk leaves it: special files, links planted
// where the store writes, files too large or nested too deep, and a second game on the folder.
// Every case must end quickly (never block on a FIFO) and must never write outside the folder.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/bounded_json.h"
#include "platform/storage/file_ops.h"
#include "platform/storage/folder_lock.h"
#include "platform/storage/preference_json.h"
#include "platform/storage/preference_store.h"
#include "storage_test_support.h"

namespace engine {
namespace {

using storage_test::FilesStartingWith;
using storage_test::ReadFile;
using storage_test::TempFolder;
using storage_test::WriteFile;

// Builds broken or hostile data folders in temporary directories and checks how whole-file reads,
// appends, JSON decoding, the preference store and the folder lock treat them. Make turns a Kind
// into a thing on disk, and the tests built on it take a fresh TempFolder per case, so nothing
// carries over. Store tests plant their files before PreferenceStore::Open, since loading and
// moving aside happen there. Tests with planted links keep a "victim" file in a second folder; its
// unchanged text shows that nothing was written through the link.
enum class Kind { Regular, Fifo, LinkToZero, Folder, Large, Missing };

// Puts a thing of `kind` at `path`.
void Make(Kind kind, const std::filesystem::path& path) {
    switch (kind) {
        case Kind::Regular:
            WriteFile(path, R"({"k": "v"})");
            break;
        case Kind::Fifo:
            // ASSERT_EQ returns only from Make, not from the test that called it, so after a
            // failed mkfifo the test is marked failed but still runs on.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Kind::LinkToZero:
            // The device never reaches an end, so a reader that follows the link and reads until
            // end of file would not finish.
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case Kind::Folder:
            std::filesystem::create_directory(path);
            break;
        case Kind::Large:
            // One byte past the cap is the smallest size that must be refused.
            WriteFile(path, std::string(file_ops::kMaxReadBytes + 1, ' '));
            break;
        case Kind::Missing:
            break;
    }
}

TEST(HostileFiles, ReadsTakeOnlyRegularFilesUpToTheCap) {
    struct Case {
        const char* name;
        Kind kind;
        file_ops::ReadStatus status;
        const char* reason;
    };
    // An absent file has its own status, Missing, so a caller can tell "nothing there" from "there
    // but unusable".
    const Case cases[] = {
        {"regular", Kind::Regular, file_ops::ReadStatus::Ok, ""},
        {"fifo", Kind::Fifo, file_ops::ReadStatus::Failed, "not a regular file"},
        {"link to /dev/zero", Kind::LinkToZero, file_ops::ReadStatus::Failed, "not a regular file"},
        {"folder", Kind::Folder, file_ops::ReadStatus::Failed, "not a regular file"},
        {"over the cap", Kind::Large, file_ops::ReadStatus::Failed, "larger than the limit"},
        {"missing", Kind::Missing, file_ops::ReadStatus::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Make(c.kind, folder / "f");
        const file_ops::ReadResult read = file_ops::ReadWholeFile(folder / "f");
        EXPECT_EQ(read.status, c.status);
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        // A refused read hands back no partial data: the file of kMaxReadBytes + 1 bytes must not
        // yield its first kMaxReadBytes.
        if (c.status != file_ops::ReadStatus::Ok) {
            EXPECT_TRUE(read.contents.empty());
        }
    }
}

TEST(HostileFiles, SpecialPreferenceFilesAreMovedAsideAndTheBackupUsed) {
    const Kind kinds[] = {Kind::Fifo, Kind::LinkToZero, Kind::Folder, Kind::Large};
    for (const Kind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        TempFolder folder;
        // The value 4 stands only in the backup, so reading it back proves which file was loaded.
        WriteFile(folder / "prefs.json.bak", R"({"level": 4})");
        Make(kind, folder / "prefs.json");
        Log::Capture capture;
        std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("level"), 4);
        EXPECT_TRUE(capture.Contains("prefs.json"));
        // Exactly one entry must appear for each kind, so the move has to work on a FIFO, a link
        // and a folder as well as on a plain file.
        EXPECT_EQ(FilesStartingWith(folder.Path(), "prefs.json.damaged-").size(), 1u);
        // With the odd thing moved away its name is free again, and the next save must put a
        // regular file there. The exact text below also fixes the format: two spaces of indent and
        // a final newline.
        store->SetInt("level", 5);
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(ReadFile(folder / "prefs.json"), "{\n  \"level\": 5\n}\n");
    }
}

TEST(HostileFiles, AFifoAsTheBackupDoesNotBlock) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "prefs.json.bak").c_str(), 0644), 0);
    // Opening a FIFO for reading normally waits until a writer appears. There is none here, so a
    // blocking open would hang the test instead of failing it.
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("k"));
}

TEST(HostileFiles, LinksPlantedWhereTheStoreWritesAreNeverFollowed) {
    for (const char* planted : {"prefs.json.tmp", "prefs.json.bak.tmp"}) {
        SCOPED_TRACE(planted);
        TempFolder folder;
        TempFolder elsewhere;
        const std::filesystem::path victim = elsewhere / "victim";
        WriteFile(victim, "precious");
        {
            // A first save makes sure prefs.json exists. The second save then has a previous file
            // to back up, so it works on the backup as well as on the main file.
            std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
            ASSERT_TRUE(store);
            store->SetString("k", "first");
            ASSERT_TRUE(store->Flush());
        }
        std::filesystem::create_symlink(victim, folder / planted);
        // The link is in place before Open, so whatever Open itself writes is covered along with
        // the Flush below.
        std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(store);
        store->SetString("k", "second");
        ASSERT_TRUE(store->Flush());
        // Both checks are needed: the victim must keep its text, and the save must still have
        // reached prefs.json rather than been given up.
        EXPECT_EQ(ReadFile(victim), "precious");
        EXPECT_NE(ReadFile(folder / "prefs.json").find("second"), std::string::npos);
    }
}

TEST(HostileFiles, AppendsRefuseLinksAndSpecialFiles) {
    struct Case {
        const char* name;
        Kind kind;
        bool opens;
    };
    // Appending to a missing file must open, which means creating it; a log has to start
    // somewhere.
    const Case cases[] = {
        {"missing", Kind::Missing, true}, {"regular", Kind::Regular, true},
        {"fifo", Kind::Fifo, false},      {"link to /dev/zero", Kind::LinkToZero, false},
        {"folder", Kind::Folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Make(c.kind, folder / "log");
        std::string error;
        const int fd = file_ops::OpenForAppend(folder / "log", error);
        EXPECT_EQ(fd >= 0, c.opens) << error;
        if (fd >= 0) ::close(fd);
    }
    // A link to /dev/zero could be refused for its target alone. Here the target is an ordinary
    // file, so the link itself has to be the reason, and the error must say so.
    TempFolder folder;
    TempFolder elsewhere;
    WriteFile(elsewhere / "victim", "precious");
    std::filesystem::create_symlink(elsewhere / "victim", folder / "log");
    std::string error;
    EXPECT_LT(file_ops::OpenForAppend(folder / "log", error), 0);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(elsewhere / "victim"), "precious");
}

TEST(HostileFiles, NestingBeyondTheBoundIsRefused) {
    // Gives an object holding `depth` arrays inside each other: nested(2) is {"k": [[]]}.
    const auto nested = [](int depth) {
        return R"({"k": )" + std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']') + "}";
    };
    struct Case {
        int depth;  // of the value under "k"; the object adds one level
        bool accepted;
    };
    // With the object's own level, kJsonMaxDepth - 1 arrays reach exactly kJsonMaxDepth levels,
    // the deepest text accepted; one more array is refused. The last case lies far beyond, where a
    // parser that recursed without a bound could run out of stack.
    const Case cases[] = {
        {1, true}, {kJsonMaxDepth - 1, true}, {kJsonMaxDepth, false}, {60000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string error;
        EXPECT_EQ(ParseJsonBounded(nested(c.depth), &error).has_value(), c.accepted) << error;
        EXPECT_EQ(DecodePreferences(nested(c.depth), error).has_value(), c.accepted) << error;
    }
    TempFolder folder;
    // The same text as a preference file counts as damage: it is moved aside and Open still gives
    // a store, though no backup exists.
    WriteFile(folder / "prefs.json", nested(60000));
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store);
    EXPECT_EQ(FilesStartingWith(folder.Path(), "prefs.json.damaged-").size(), 1u);
}

TEST(HostileFiles, NestedEntriesAreKeptAsCompactJson) {
    const char* cases[][2] = {
        {R"({"r": {"a": [1, -2, 3.5e1, "x\"y"], "b": {}, "c": [], "d": null, "e": true}})",
         R"({"a":[1,-2,3.5e1,"x\"y"],"b":{},"c":[],"d":null,"e":true})"},
        {R"({"r": [[], [{}], {"k": [false]}]})", R"([[],[{}],{"k":[false]}])"},
        {R"({"r": {"u": 18446744073709551615}})", R"({"u":18446744073709551615})"},
    };
    // The kept text loses its spaces but not the spelling of its numbers: 3.5e1 stays 3.5e1
    // instead of becoming 35.0, and the largest unsigned 64-bit value keeps every digit.
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        std::string error;
        const auto decoded = DecodePreferences(json, error);
        ASSERT_TRUE(decoded) << error;
        ASSERT_EQ(decoded->nested.count("r"), 1u);
        EXPECT_EQ(decoded->nested.at("r"), expected);
        EXPECT_EQ(nlohmann::json::parse(decoded->nested.at("r")), nlohmann::json::parse(expected));
    }
}

TEST(FolderLockTest, OneGamePerFolder) {
    TempFolder folder;
    FolderLock::Failure failure{};
    std::string error;
    // The test never makes "data" itself, so Acquire must cope with a folder that does not exist
    // yet.
    std::optional<FolderLock> first = FolderLock::Acquire(folder / "data", failure, error);
    ASSERT_TRUE(first) << error;
    // The second attempt comes from the same process, so the lock must also hold between two
    // owners inside one game.
    std::optional<FolderLock> second = FolderLock::Acquire(folder / "data", failure, error);
    EXPECT_FALSE(second);
    EXPECT_EQ(failure, FolderLock::Failure::InUse);
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    // Destroying the owner releases the lock; the next Acquire succeeds only because of this.
    first.reset();
    EXPECT_TRUE(FolderLock::Acquire(folder / "data", failure, error)) << "released with its owner";
}

TEST(FolderLockTest, ALinkAsTheLockFileIsRefused) {
    TempFolder folder;
    TempFolder elsewhere;
    WriteFile(elsewhere / "victim", "precious");
    std::filesystem::create_symlink(elsewhere / "victim", folder / FolderLock::kFileName);
    FolderLock::Failure failure{};
    std::string error;
    EXPECT_FALSE(FolderLock::Acquire(folder.Path(), failure, error));
    // Error, not InUse: a lock file that can't be used must not be reported as a second running
    // game.
    EXPECT_EQ(failure, FolderLock::Failure::Error);
    EXPECT_EQ(ReadFile(elsewhere / "victim"), "precious");
}

}  // namespace
}  // namespace engine
