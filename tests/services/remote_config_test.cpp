/*
 * Runs the remote config service against a remote_config.json in the harness folder and reads the
 * outcome through its typed getters. The fixture registers in-app defaults and a half-second
 * delay; a test then writes the file, fetches, and lets frames pass until the callback has
 * answered. Getters are mostly given a fallback that differs from the expected value, so a pass
 * means the value was really found. Until a fetch succeeds, the defaults are what the getters
 * return.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/log.h"
#include "platform/services/remote_config.h"
#include "services_test_support.h"

namespace engine {
namespace {

using services_test::Harness;
using services_test::kFrame;
using services_test::WriteFile;

class RemoteConfigTest : public testing::Test {
  protected:
    // The harness is built first, in the initialiser list, because config() reaches into it.
    // Settings() is static, so it can run before any member exists.
    RemoteConfigTest() : harness(Settings()) {
        config().SetDefaults({{"AOA_SwitchApps", true}, {"AOA_SwitchApps_Seconds", 15}});
    }
    static ServiceSettings Settings() {
        ServiceSettings s;
        // Half a second is 45 frames at the harness rate, long enough to look at the state before
        // the answer.
        s.remoteConfig.delaySeconds = 0.5;
        return s;
    }
    RemoteConfigService& config() { return harness.services().remoteConfig; }
    void WriteRemote(std::string_view json) {
        WriteFile(harness.folder() / "remote_config.json", json);
    }
    // Fetches and waits for the answer.
    std::optional<bool> Fetch() {
        // Stays empty if the frame limit runs out, so "no answer" is told apart from a fetch that
        // answered false.
        std::optional<bool> result;
        config().FetchAndActivate([&](bool ok) { result = ok; });
        harness.FramesUntil([&] { return result.has_value(); });
        return result;
    }

    Harness harness;
};

TEST_F(RemoteConfigTest, FetchedValuesAreActivatedOverTheDefaults) {
    WriteRemote(R"({"AOA_FirstOpen": true, "AOA_SwitchApps": false,
                    "AOA_SwitchApps_Seconds": 40, "ratio": 0.25, "title": "hello"})");
    EXPECT_TRUE(config().GetBool("AOA_SwitchApps", false));  // default before the fetch
    EXPECT_EQ(config().GetLong("AOA_SwitchApps_Seconds", 0), 15);
    EXPECT_EQ(Fetch(), true);
    EXPECT_TRUE(config().GetBool("AOA_FirstOpen", false));
    EXPECT_FALSE(config().GetBool("AOA_SwitchApps", true));
    EXPECT_EQ(config().GetLong("AOA_SwitchApps_Seconds", 0), 40);
    EXPECT_DOUBLE_EQ(config().GetDouble("ratio", 0.0), 0.25);
    EXPECT_EQ(config().GetString("title", ""), "hello");
    EXPECT_EQ(config().GetLong("missing", -7), -7);
    EXPECT_EQ(config().Source("AOA_SwitchApps"), RemoteValueSource::Remote);
    EXPECT_EQ(config().Source("missing"), RemoteValueSource::Fallback);
}

// A value that does not fit the asked type gives the caller's fallback and is not rounded or cut:
// "2.5" and 3.5 read as a long both give -1, while 3.0 is whole and gives 3.
TEST_F(RemoteConfigTest, ValuesConvertAsTheSdksConvertThem) {
    WriteRemote(R"({"s_true": "true", "s_one": "1", "s_off": "off", "s_num": "12",
                    "s_real": "2.5", "s_word": "maybe", "whole_real": 3.0, "half": 3.5,
                    "flag": true, "nested": {"a": [1, 2]}})");
    ASSERT_EQ(Fetch(), true);
    EXPECT_TRUE(config().GetBool("s_true", false));
    EXPECT_TRUE(config().GetBool("s_one", false));
    EXPECT_FALSE(config().GetBool("s_off", true));
    EXPECT_TRUE(config().GetBool("s_word", true));  // unreadable: the fallback
    EXPECT_EQ(config().GetLong("s_num", 0), 12);
    EXPECT_EQ(config().GetLong("s_real", -1), -1);
    EXPECT_DOUBLE_EQ(config().GetDouble("s_real", 0.0), 2.5);
    EXPECT_EQ(config().GetLong("whole_real", 0), 3);
    EXPECT_EQ(config().GetLong("half", -1), -1);
    EXPECT_EQ(config().GetString("flag", ""), "true");
    EXPECT_EQ(config().GetString("s_num", ""), "12");
    // Nested JSON comes back as compact text, so the spaces of the file are gone.
    EXPECT_EQ(config().GetString("nested", ""), R"({"a":[1,2]})");
}

TEST_F(RemoteConfigTest, TheAnswerComesAfterTheDelayAndNotBefore) {
    WriteRemote(R"({"AOA_SwitchApps": false})");
    std::optional<bool> result;
    config().FetchAndActivate([&](bool ok) { result = ok; });
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(config().IsFetchPending());
    // Two frames short of the delay: 0.5 s less 2/90 s is 43 frames. The three frames further down
    // make 46, just past the 45 that the delay takes.
    harness.Seconds(0.5 - 2 * kFrame);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(config().GetBool("AOA_SwitchApps", false));  // not activated yet
    harness.Frames(3);
    EXPECT_EQ(result, true);
    EXPECT_FALSE(config().GetBool("AOA_SwitchApps", true));
}

// The files of the first two cases are valid and hold false, so the value would visibly flip if a
// failed fetch were activated. These two failures log no error; only a file that cannot be used
// does.
TEST_F(RemoteConfigTest, FailuresKeepTheValuesInUse) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        bool failSwitch;
        bool network;
        std::optional<bool> expected;
        int errors;
    };
    const Case cases[] = {
        {"failure switch", R"({"AOA_SwitchApps": false})", true, true, false, 0},
        {"no network", R"({"AOA_SwitchApps": false})", false, false, false, 0},
        {"damaged file", R"({"AOA_SwitchApps": fal)", false, true, false, 1},
        {"not an object", R"([false])", false, true, false, 1},
        {"no file: success with the defaults", nullptr, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own harness in place of the fixture's, so no file, setting or
        // activated value carries over to the next one.
        Harness h(Settings());
        RemoteConfigService& config = h.services().remoteConfig;
        config.SetDefaults({{"AOA_SwitchApps", true}});
        if (c.file != nullptr) WriteFile(h.folder() / "remote_config.json", c.file);
        // Changed through the installed settings after construction, which works because the
        // service reads them no earlier than the fetch.
        h.settings().remoteConfig.fail = c.failSwitch;
        h.settings().device.networkReachable = c.network;
        Log::Capture log;
        std::optional<bool> result;
        config.FetchAndActivate([&](bool ok) { result = ok; });
        h.FramesUntil([&] { return result.has_value(); });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        // The fallback is false, so true can only be the in-app default; Source then confirms
        // where it came from.
        EXPECT_TRUE(config.GetBool("AOA_SwitchApps", false));
        EXPECT_EQ(config.Source("AOA_SwitchApps"), RemoteValueSource::Default);
    }
}

}  // namespace
}  // namespace engine
