/*
 * Feeds settings text to the loader and the parser and compares the result with a
 * default-constructed ServiceSettings, so most tests need not repeat the default values. The
 * outcomes are kept apart by the log: a missing file is silent, an unusable file gives one error
 * and leaves the defaults, a single bad value gives one error and costs only its own key, and an
 * unknown key gives a warning. LoadServiceSettings takes a path, while ParseServiceSettings takes
 * the text and a name. The last test follows a file through Services::Install to the running
 * services.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/service_settings.h"
#include "services_test_support.h"

namespace engine {
namespace {

using services_test::TempFolder;
using services_test::WriteFile;

// Running without a settings file is normal, so the error count must be zero and not merely the
// values right.
TEST(ServiceSettings, MissingFileGivesTheDefaultsWithoutAnError) {
    TempFolder folder;
    Log::Capture log;
    const ServiceSettings loaded = LoadServiceSettings(folder / "services.json");
    const ServiceSettings defaults;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(loaded.ads.sdkKey, defaults.ads.sdkKey);
    EXPECT_EQ(loaded.ads.android.rewarded, defaults.ads.android.rewarded);
    EXPECT_DOUBLE_EQ(loaded.ads.loadSeconds, defaults.ads.loadSeconds);
    EXPECT_EQ(loaded.analytics.maxFileBytes, defaults.analytics.maxFileBytes);
    EXPECT_EQ(loaded.device.networkReachable, defaults.device.networkReachable);
    // Every unit id is set, and the two platforms do not share ids.
    for (const AdUnitIds* units : {&loaded.ads.android, &loaded.ads.ios}) {
        EXPECT_FALSE(units->interstitial.empty());
        EXPECT_FALSE(units->rewarded.empty());
        EXPECT_FALSE(units->banner.empty());
    }
    EXPECT_NE(loaded.ads.android.banner, loaded.ads.ios.banner);
}

// Merging works key by key at every depth: "ios" holds only a banner here, and the rewarded id
// beside it must keep its default.
TEST(ServiceSettings, PartialFileChangesOnlyTheKeysItHolds) {
    TempFolder folder;
    WriteFile(folder / "services.json", R"({
        "ads": {"sdkKey": "key-123", "ios": {"banner": "ios-b"}, "fillRate": 0.25,
                "reward": "never", "revenue": {"rewarded": 0.5}},
        "analytics": {"keepFiles": 7, "suppressed": true},
        "remoteConfig": {"fail": true},
        "device": {"networkReachable": false}
    })");
    Log::Capture log;
    const ServiceSettings s = LoadServiceSettings(folder / "services.json");
    const ServiceSettings d;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(s.ads.sdkKey, "key-123");
    EXPECT_EQ(s.ads.ios.banner, "ios-b");
    EXPECT_EQ(s.ads.ios.rewarded, d.ads.ios.rewarded);
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.25);
    EXPECT_EQ(s.ads.reward, RewardRule::Never);
    // The nested "revenue" object of the file is read into flat fields, so revenue.rewarded lands
    // in revenueRewarded.
    EXPECT_DOUBLE_EQ(s.ads.revenueRewarded, 0.5);
    EXPECT_DOUBLE_EQ(s.ads.revenueInterstitial, d.ads.revenueInterstitial);
    EXPECT_DOUBLE_EQ(s.ads.loadSeconds, d.ads.loadSeconds);
    EXPECT_EQ(s.analytics.keepFiles, 7);
    EXPECT_TRUE(s.analytics.suppressed);
    EXPECT_EQ(s.analytics.maxFileBytes, d.analytics.maxFileBytes);
    EXPECT_TRUE(s.remoteConfig.fail);
    EXPECT_DOUBLE_EQ(s.remoteConfig.delaySeconds, d.remoteConfig.delaySeconds);
    EXPECT_FALSE(s.device.networkReachable);
    EXPECT_EQ(s.store.url, d.store.url);
}

// Damage to the text as a whole is reported once, and nothing from it is used. An array such as
// [1, 2] is valid JSON but counts as damaged too, because the top level must be an object.
TEST(ServiceSettings, DamagedFilesKeepEveryDefaultAndAreReported) {
    for (const std::string_view text : {R"({"ads": {"sdkKey": "x")", "[1, 2]", "", "\x01\x02"}) {
        SCOPED_TRACE(testing::Message() << "file: " << text);
        Log::Capture log;
        const ServiceSettings s = ParseServiceSettings(text, "services.json");
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // The first text holds a readable sdkKey before it breaks off; "x" must not leak into the
        // result.
        EXPECT_EQ(s.ads.sdkKey, ServiceSettings().ads.sdkKey);
    }
}

// Every case pairs one bad value with a good sdkKey, which shows that reading goes on past the
// error. Types are strict: 0 is not taken for false, and 2.5 is not cut to a whole number. Numbers
// have ranges as well, so a fillRate of 1.5 and a maxFileBytes of 10 are refused.
TEST(ServiceSettings, BadValuesAreReportedOneByOneAndTheRestIsRead) {
    struct Case {
        const char* json;
        // The full dotted path, so that the message leads to the right section of the file.
        const char* key;  // named in the error
    };
    const Case cases[] = {
        {R"({"ads": {"fillRate": 1.5, "sdkKey": "ok"}})", "ads.fillRate"},
        {R"({"ads": {"fillRate": "high", "sdkKey": "ok"}})", "ads.fillRate"},
        {R"({"ads": {"loadSeconds": -1, "sdkKey": "ok"}})", "ads.loadSeconds"},
        {R"({"ads": {"failFirstLoads": 2.5, "sdkKey": "ok"}})", "ads.failFirstLoads"},
        {R"({"ads": {"reward": "sometimes", "sdkKey": "ok"}})", "ads.reward"},
        {R"({"ads": {"android": "unit", "sdkKey": "ok"}})", "ads.android"},
        {R"({"ads": {"android": {"banner": ""}, "sdkKey": "ok"}})", "ads.android.banner"},
        {R"({"ads": {"seed": -3, "sdkKey": "ok"}})", "ads.seed"},
        {R"({"ads": {"sdkKey": "ok"}, "device": {"networkReachable": 0}})",
         "device.networkReachable"},
        {R"({"ads": {"sdkKey": "ok"}, "analytics": {"maxFileBytes": 10}})",
         "analytics.maxFileBytes"},
    };
    const ServiceSettings d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Log::Capture log;
        const ServiceSettings s = ParseServiceSettings(c.json, "services.json");
        // Exactly one error: the bad key must not set off further messages about its section.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.key));
        EXPECT_EQ(s.ads.sdkKey, "ok");
        // These fields are checked in every case, not just the one that spoils them, so an error
        // in one key cannot disturb another.
        EXPECT_DOUBLE_EQ(s.ads.fillRate, d.ads.fillRate);
        EXPECT_DOUBLE_EQ(s.ads.loadSeconds, d.ads.loadSeconds);
        EXPECT_EQ(s.ads.reward, d.ads.reward);
        EXPECT_EQ(s.ads.android.banner, d.ads.android.banner);
        EXPECT_EQ(s.device.networkReachable, d.device.networkReachable);
        EXPECT_EQ(s.analytics.maxFileBytes, d.analytics.maxFileBytes);
    }
}

// Key names are case-sensitive, so "fillrate" is unknown and its 0.1 is not applied. Together with
// "extra" at the top level that makes the two warnings.
TEST(ServiceSettings, UnknownKeysAreWarnedAbout) {
    Log::Capture log;
    const ServiceSettings s =
        ParseServiceSettings(R"({"ads": {"fillrate": 0.1}, "extra": 1})", "services.json");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("ads.fillrate"));
    EXPECT_DOUBLE_EQ(s.ads.fillRate, ServiceSettings().ads.fillRate);
}

TEST(ServiceSettings, InstallReadsTheFileInTheDataFolder) {
    TempFolder folder;
    WriteFile(folder / "services.json", R"({"ads": {"countryCode": "VN"}})");
    // Declared before the services so that it outlives them; locals are destroyed in reverse
    // order.
    Engine engine;
    InstalledServices services = Services::Install(engine, folder.Path(), true);
    EXPECT_EQ(services.config.settings.ads.countryCode, "VN");
    // Compares addresses: the engine must hand out the very objects that were installed, not
    // others of the same type.
    EXPECT_EQ(engine.Get<AdNetwork>(), &services.ads);
    EXPECT_EQ(engine.Get<Device>(), &services.device);
}

}  // namespace
}  // namespace engine
