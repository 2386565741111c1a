// Kills a writer process at random moments while it saves, and checks after every kill that
// the store reads back one complete value that was saved: never a mix, never nothing.

#include "platform/core/log.h"
#include "platform/storage/preference_store.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>

namespace engine {
namespace {

using storage_test::FilesStartingWith;
using storage_test::TempFolder;

// Forks a writer that saves ever higher counters, kills it after a random delay, then reopens the
// store in the parent to judge what is on disk. Each save holds the counter twice, in a
// checksummed record and under its own key, so a torn record and a mix of two saves both show. The
// counter found after one kill is the floor for the next round, so a lost save shows as a step
// back.
constexpr int kKills = 250;
constexpr int kWaitForASaveEvery = 5;  // every 5th kill comes only after a save completed
constexpr int kMaxDelayMicroseconds = 6000;

std::uint64_t Checksum(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const char c : text) {
        // Without the cast, a negative char would be sign-extended and change the high bits of the
        // hash. The multiplication wraps at 64 bits.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// A JSON record of about 4 KB whose payload depends on the counter, with a checksum over both.
std::string MakeRecord(int counter) {
    std::string payload;
    // The same counter gives the same payload. The + 1 matters for counter 0: this generator
    // treats seed 0 as 1, so counters 0 and 1 would otherwise share a payload.
    std::minstd_rand noise(static_cast<std::uint32_t>(counter) + 1);
    while (payload.size() < 4000)
        payload += static_cast<char>('a' + noise() % 26);
    const std::string body = std::to_string(counter) + ":" + payload;
    return nlohmann::json{{"counter", counter}, {"payload", payload}, {"checksum", Checksum(body)}}
        .dump();
}

// The counter of a valid record, or -1 when the record is incomplete or inconsistent.
int CheckRecord(const std::string& text) {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, so cut-off or empty text ends as -1.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return -1;
    if (!record.contains("counter") || !record.contains("payload") || !record.contains("checksum"))
        return -1;
    const int counter = record["counter"].get<int>();
    const std::string body = std::to_string(counter) + ":" + record["payload"].get<std::string>();
    return record["checksum"].get<std::uint64_t>() == Checksum(body) ? counter : -1;
}

// The writer: saves counters first, first+1, ... until killed; one byte down `pipe` per save.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int first, int notify) {
    std::optional<PreferenceStore> store = PreferenceStore::Open(folder);
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process through fork.
    if (!store) ::_exit(2);
    for (int counter = first; counter < first + 100000; ++counter) {
        store->SetString("record", MakeRecord(counter));
        store->SetInt("counter", counter);
        // Both keys go out in one Flush, which is why the parent may demand that they match.
        if (!store->Flush()) ::_exit(3);
        const char saved = 1;
        // Sent only after Flush succeeded, so a byte in the pipe proves a finished save.
        if (::write(notify, &saved, 1) != 1) ::_exit(4);
    }
    ::_exit(0);
}

TEST(PreferenceCrash, KilledWriterAlwaysLeavesOneCompleteSavedValue) {
    TempFolder folder;
    {
        std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(store);
        // A first complete value, so that even a kill before the writer's first save must leave
        // something valid to read.
        store->SetString("record", MakeRecord(0));
        store->SetInt("counter", 0);
        ASSERT_TRUE(store->Flush());
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);

    int last = 0;
    int killedMidSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(fds[0]);
            RunWriter(folder.Path(), last + 1, fds[1]);
        }
        ::close(fds[1]);
        const bool afterASave = kill % kWaitForASaveEvery == 0;
        char saved = 0;
        // The parent has closed its own write end, so if the writer dies early this read returns 0
        // instead of blocking forever.
        const bool sawSave = afterASave && ::read(fds[0], &saved, 1) == 1;
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        // Waits until the writer is really gone, so nothing changes the files during the checks
        // below.
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        // A leftover temporary file counts as a kill during a save; it feeds only the printed
        // figures, not a check.
        if (std::filesystem::exists(folder / "prefs.json.tmp")) ++killedMidSave;

        // Capturing starts before Open so that errors logged while loading are counted.
        Log::Capture capture;
        std::optional<PreferenceStore> store = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(store);
        ASSERT_EQ(capture.Count(LogLevel::Error), 0) << "a kill left a damaged file";
        const int counter = CheckRecord(store->GetString("record"));
        ASSERT_NE(counter, -1) << "the record is not one complete saved value";
        // A missing key reads as -1, which cannot match because the line above has ruled out -1.
        ASSERT_EQ(store->GetInt("counter", -1), counter) << "keys from two different saves";
        // Equal is allowed: with last at 40 the writer starts at 41, and a kill before that save
        // completes leaves 40. Once a save was reported, the counter must be 41 or more.
        ASSERT_GE(counter, last) << "a completed save was lost";
        if (afterASave) {
            ASSERT_TRUE(sawSave);
            ASSERT_GT(counter, last) << "the save the writer reported is missing";
        }
        last = counter;
    }
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "prefs.json.damaged-").empty());
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "prefs.json.bak.damaged-").empty());
    // Writers carry on at last + 1 without gaps, so last doubles as the number of saves after the
    // initial 0.
    std::cout << "[ figures  ] " << kKills << " kills, " << last << " saves completed, "
              << killedMidSave << " kills landed while a save was being written\n";
}

}  // namespace
}  // namespace engine
