// The services' files in the data folder as a hostile user leaves them: nested far too deep,
// special files that would block a read or a write, and links planted where a file is appended.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_settings.h"
#include "services_test_support.h"

namespace engine {
namespace {

using services_test::Harness;
using services_test::ReadFile;
using services_test::TempFolder;
using services_test::WriteFile;

// Plants awkward files in the data folder before a service touches them, then checks that the call
// returns, that the defaults or the file outside stay as they were, and that the log says why.
// DeeplyNested builds the JSON, with depth 2 and key "list" giving {"list": [[]]}; Fetch carries
// one remote config request to its answer on the harness's frames; CountStartingWith looks for the
// file that was moved aside. The log capture is opened before the call under test, so that its
// messages are caught.
std::string DeeplyNested(const char* key, int depth) {
    return std::string("{\"") + key + "\": " + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

// Matches on a prefix because the renamed file carries a further suffix after "damaged-". Each
// comparison is a bool that adds 0 or 1 to the count.
int CountStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.path().filename().string().starts_with(prefix);
    }
    return count;
}

std::optional<bool> Fetch(Harness& h) {
    std::optional<bool> result;
    h.services().remoteConfig.FetchAndActivate([&](bool ok) { result = ok; });
    // FramesUntil gives up after 2000 frames, about 22 seconds at 90 frames a second. The result
    // is then still empty, which equals neither true nor false, so a lost answer fails the
    // caller's check.
    h.FramesUntil([&] { return result.has_value(); });
    return result;
}

TEST(HostileServiceFiles, ARemoteConfigNestedTooDeepFailsOnceAndIsMovedAside) {
    Harness h;
    RemoteConfigService& remote = h.services().remoteConfig;
    remote.SetDefaults({{"AOA_FirstOpen", true}});
    WriteFile(h.folder() / "remote_config.json", DeeplyNested("AOA_FirstOpen", 60000));
    Log::Capture capture;
    EXPECT_EQ(Fetch(h), false);
    EXPECT_TRUE(capture.Contains("nested deeper than"));
    EXPECT_TRUE(remote.GetBool("AOA_FirstOpen", false)) << "the in-app default stays";
    EXPECT_EQ(CountStartingWith(h.folder().Path(), "remote_config.json.damaged-"), 1);
    // Success here depends on the move above: a file still in place would be refused a second
    // time.
    EXPECT_EQ(Fetch(h), true) << "the next fetch finds no file and uses the defaults";
}

TEST(HostileServiceFiles, NestedRemoteValuesWithinTheBoundAreHandedOverAsText) {
    Harness h;
    WriteFile(h.folder() / "remote_config.json", DeeplyNested("list", 10));
    EXPECT_EQ(Fetch(h), true);
    EXPECT_EQ(h.services().remoteConfig.GetString("list", ""),
              std::string(10, '[') + std::string(10, ']'));
}

// Opening a fifo for reading normally waits for a writer, and /dev/zero never reaches an end, so a
// plain open or a read to the end would hang the test.
TEST(HostileServiceFiles, SpecialFilesNeverBlockAReadOrAWrite) {
    struct Case {
        const char* name;
        bool fifo;  // else a link to /dev/zero
    };
    for (const Case c : {Case{"fifo", true}, Case{"link to /dev/zero", false}}) {
        SCOPED_TRACE(c.name);
        // A new harness for each case gives an empty folder; mkfifo and create_symlink both fail
        // on a path that exists.
        Harness h;
        for (const char* file : {"remote_config.json", "services.json", "analytics.jsonl"}) {
            const std::filesystem::path path = h.folder() / file;
            if (c.fifo) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            } else {
                std::filesystem::create_symlink("/dev/zero", path);
            }
        }
        Log::Capture capture;
        // A missing file would answer true, so false shows that the special file was noticed and
        // refused.
        EXPECT_EQ(Fetch(h), false);
        const ServiceSettings settings = LoadServiceSettings(h.folder() / "services.json");
        EXPECT_EQ(settings.ads.sdkKey, ServiceSettings{}.ads.sdkKey);
        // The event is accepted even though its file cannot be used; the trouble shows up in the
        // log, not in this return value.
        EXPECT_TRUE(h.services().analytics.LogEvent("level_start"));
        h.services().analytics.Flush();
        EXPECT_TRUE(capture.Contains("analytics.jsonl"));
        EXPECT_TRUE(capture.Contains("services.json"));
    }
}

TEST(HostileServiceFiles, ServiceSettingsNestedTooDeepKeepTheDefaultsAndAreMovedAside) {
    TempFolder folder;
    WriteFile(folder / "services.json", DeeplyNested("ads", 60000));
    Log::Capture capture;
    const ServiceSettings settings = LoadServiceSettings(folder / "services.json");
    EXPECT_EQ(settings.ads.loadSeconds, ServiceSettings{}.ads.loadSeconds);
    EXPECT_TRUE(capture.Contains("nested deeper than"));
    EXPECT_EQ(CountStartingWith(folder.Path(), "services.json.damaged-"), 1);
}

TEST(HostileServiceFiles, AnalyticsNeverAppendsThroughALink) {
    Harness h;
    TempFolder elsewhere;
    WriteFile(elsewhere / "victim", "precious\n");
    std::filesystem::create_symlink(elsewhere / "victim", h.folder() / "analytics.jsonl");
    Log::Capture capture;
    EXPECT_TRUE(h.services().analytics.LogEvent("level_start"));
    // Flushed before the victim is read, so an unchanged file cannot merely mean that the event
    // was still buffered.
    h.services().analytics.Flush();
    EXPECT_EQ(ReadFile(elsewhere / "victim"), "precious\n");
    EXPECT_TRUE(capture.Contains("symbolic link"));
}

}  // namespace
}  // namespace engine
