/*
 * Checks what the analytics service writes to disk and what it keeps in memory, by logging events
 * and reading the JSON Lines file back. Most tests set a very long flush interval, so Flush() has
 * to come before ReadLines() or the file lacks the new lines. Lines are parsed as ordered JSON,
 * which puts the order of the keys under test as well. One test builds the engine by hand, because
 * its file must exist before the services start.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "services_test_support.h"

namespace engine {
namespace {

using services_test::Harness;
using services_test::ReadLines;
using OrderedJson = nlohmann::ordered_json;

// items() on ordered_json walks the members in insertion order. The plain json type would return
// them sorted, and the order checks would prove nothing.
std::vector<std::string> Keys(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

ServiceSettings QuietFlushSettings() {
    ServiceSettings s;
    s.analytics.flushSeconds = 1000.0;  // only explicit flushes write
    return s;
}

TEST(Analytics, LinesAreWrittenInOrderWithParamsInOrderAndUserProperties) {
    Harness h(QuietFlushSettings());
    AnalyticsService& analytics = h.services().analytics;
    h.Frames(3);
    EXPECT_TRUE(analytics.SetUserProperty("level_current", "4"));
    EXPECT_TRUE(analytics.SetUserProperty("days_played", "2"));
    // The line takes the user properties as they stand at this call: it must show level_current
    // "4", although the value becomes "5" before anything is flushed.
    EXPECT_TRUE(analytics.LogEvent(
        "level_complete",
        {{"name_game", "glass"}, {"dieCount", 3}, {"total_level", 12}, {"accuracy", 0.75}}));
    h.Frames(1);
    analytics.SetUserProperty("level_current", "5");  // changes in place, keeps its position
    EXPECT_TRUE(analytics.LogEvent("ads_inter_load"));
    analytics.Flush();

    const auto lines = ReadLines(analytics.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    const OrderedJson first = OrderedJson::parse(lines[0]);
    EXPECT_EQ(Keys(first), (std::vector<std::string>{"t", "frame", "event", "params", "user"}));
    EXPECT_TRUE(std::regex_match(first["t"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    // Three frames ran before the first event and one more before the second, hence 3 here and 4
    // below.
    EXPECT_EQ(first["frame"], 3);
    EXPECT_EQ(first["event"], "level_complete");
    EXPECT_EQ(Keys(first["params"]),
              (std::vector<std::string>{"name_game", "dieCount", "total_level", "accuracy"}));
    EXPECT_EQ(first["params"]["name_game"], "glass");
    // The type needs its own check, since a JSON 3.0 would also compare equal to 3.
    EXPECT_TRUE(first["params"]["dieCount"].is_number_integer());
    EXPECT_EQ(first["params"]["dieCount"], 3);
    EXPECT_DOUBLE_EQ(first["params"]["accuracy"].get<double>(), 0.75);
    EXPECT_EQ(first["user"], OrderedJson::parse(R"({"level_current":"4","days_played":"2"})"));

    const OrderedJson second = OrderedJson::parse(lines[1]);
    EXPECT_EQ(second["frame"], 4);
    EXPECT_EQ(second["event"], "ads_inter_load");
    // An event without parameters still carries the params key; operator[] on a const object
    // requires the key to exist.
    EXPECT_TRUE(second["params"].empty());
    EXPECT_EQ(Keys(second["user"]), (std::vector<std::string>{"level_current", "days_played"}));
    EXPECT_EQ(second["user"]["level_current"], "5");

    ASSERT_EQ(analytics.RecentEvents().size(), 2u);
    EXPECT_EQ(analytics.RecentEvents()[0].line, lines[0]);
    EXPECT_EQ(analytics.RecentEvents()[0].params.size(), 4u);
}

TEST(Analytics, InvalidNamesAreLoggedAndDropped) {
    // Forty characters is the longest name accepted; the case with one more letter must fail.
    const std::string longest(40, 'a');
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"level_start", true},  {"a", true},       {longest, true},
        {"Level2_x", true},     {"", false},       {longest + "a", false},
        {"2level", false},      {"_level", false}, {"level-start", false},
        {"level start", false}, {"lévél", false},
    };
    Harness h(QuietFlushSettings());
    AnalyticsService& analytics = h.services().analytics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Capture log;
        EXPECT_EQ(analytics.LogEvent(c.name, {{"value", 1}}), c.valid);
        EXPECT_EQ(analytics.SetUserProperty(c.name, "x"), c.valid);
        // A refused name logs one error from LogEvent and one from SetUserProperty, so two per bad
        // case.
        EXPECT_EQ(log.Count(LogLevel::Error), c.valid ? 0 : 2);
    }
    analytics.Flush();
    // Four of the names are valid, and each leaves one line and one property.
    EXPECT_EQ(ReadLines(analytics.FilePath()).size(), 4u);
    EXPECT_EQ(analytics.UserProperties().size(), 4u);
}

TEST(Analytics, BadParametersAreDroppedAloneAndTheEventKept) {
    Harness h(QuietFlushSettings());
    AnalyticsService& analytics = h.services().analytics;
    Log::Capture log;
    const std::string longText(150, 'x');
    EXPECT_TRUE(
        analytics.LogEvent("ads_reward_fail", {{"placement", "Revive"},
                                               {"bad name", 1},
                                               {"placement", "again"},
                                               {"ratio", std::numeric_limits<double>::infinity()},
                                               {"errormsg", longText}}));
    // One error each for the name with a space, the repeated "placement" and the infinite ratio,
    // which JSON cannot express. The overlong text adds none, because it is cut and kept.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    analytics.Flush();
    const OrderedJson line = OrderedJson::parse(ReadLines(analytics.FilePath()).at(0));
    EXPECT_EQ(Keys(line["params"]), (std::vector<std::string>{"placement", "errormsg"}));
    // Of two parameters with the same name the first one wins.
    EXPECT_EQ(line["params"]["placement"], "Revive");
    EXPECT_EQ(line["params"]["errormsg"].get<std::string>().size(), 100u);
}

TEST(Analytics, FileIsRotatedAtItsBoundKeepingTheNewestFiles) {
    ServiceSettings s = QuietFlushSettings();
    s.analytics.maxFileBytes = 1000;
    s.analytics.keepFiles = 2;
    Harness h(s);
    AnalyticsService& analytics = h.services().analytics;
    // Each line is over 100 bytes, so sixty need more than 6000, while the current file and two
    // rotated ones hold 3000 at most. The oldest lines therefore have to be lost.
    constexpr int kEvents = 60;
    for (int i = 0; i < kEvents; ++i) {
        analytics.LogEvent("check_point", {{"n", i}, {"name_game_cur", "red_light_green_light"}});
    }
    analytics.Flush();

    EXPECT_FALSE(std::filesystem::exists(analytics.RotatedFilePath(3)));
    std::vector<int> numbers;
    // A higher number means an older file, so this order reads the events from oldest to newest.
    for (const auto& path :
         {analytics.RotatedFilePath(2), analytics.RotatedFilePath(1), analytics.FilePath()}) {
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_LE(std::filesystem::file_size(path), 1000u) << path;
        for (const std::string& text : ReadLines(path)) {
            numbers.push_back(OrderedJson::parse(text)["params"]["n"].get<int>());
        }
    }
    // The newest lines survive, whole and in order; the oldest were deleted.
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), kEvents - 1);
    EXPECT_GT(numbers.front(), 0);
    // Steps of exactly one show that no line was lost or written twice where one file ends and the
    // next begins.
    for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
}

TEST(Analytics, ABoundLeftByAnEarlierRunIsHonoured) {
    services_test::TempFolder folder;
    ServiceSettings s = QuietFlushSettings();
    s.analytics.maxFileBytes = 1000;
    // 990 characters and a newline make 991 bytes. The next event needs more than the 9 bytes left
    // under the bound, so the old file must be rotated whole before the event is written.
    services_test::WriteFile(folder / "analytics.jsonl", std::string(990, 'x') + "\n");
    Engine engine;
    auto services = Services::InstallWith(engine, s, folder.Path(), true);
    services.analytics.LogEvent("level_start", {{"total_level", 1}});
    services.analytics.Flush();
    EXPECT_EQ(ReadLines(folder / "analytics.jsonl").size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(folder / "analytics.1.jsonl"), 991u);
}

TEST(Analytics, SuppressionDropsEventsButRevenueMayBypassIt) {
    ServiceSettings s = QuietFlushSettings();
    s.analytics.suppressed = true;
    Harness h(s);
    AnalyticsService& analytics = h.services().analytics;
    EXPECT_FALSE(analytics.LogEvent("level_start", {{"total_level", 1}}));
    EXPECT_FALSE(analytics.SetUserProperty("days_played", "3"));
    // Bypass applies to this one call: the event is written and remembered while the service stays
    // suppressed.
    EXPECT_TRUE(analytics.LogEvent("ad_impression_rocket", {{"value", 0.02}, {"currency", "USD"}},
                                   Suppression::Bypass));
    analytics.Flush();
    const auto lines = ReadLines(analytics.FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(OrderedJson::parse(lines[0])["event"], "ad_impression_rocket");
    ASSERT_EQ(analytics.RecentEvents().size(), 1u);
    EXPECT_TRUE(analytics.UserProperties().empty());
}

TEST(Analytics, WritesAreBufferedUntilTheCadenceAFlushOrAPause) {
    ServiceSettings s;
    s.analytics.flushSeconds = 2.0;
    Harness h(s);
    AnalyticsService& analytics = h.services().analytics;
    // The file does not exist until the first write, so a missing file counts as zero lines.
    const auto lineCount = [&] {
        return std::filesystem::exists(analytics.FilePath())
                   ? ReadLines(analytics.FilePath()).size()
                   : 0u;
    };
    analytics.LogEvent("one");
    h.Seconds(1.0);
    EXPECT_EQ(lineCount(), 0u);
    // 1.0 + 1.1 = 2.1 seconds have now passed, just over the interval of 2.0.
    h.Seconds(1.1);
    EXPECT_EQ(lineCount(), 1u);

    analytics.LogEvent("two");
    h.Frames(1);
    EXPECT_EQ(lineCount(), 1u);
    // Only one frame has passed since "two" was logged, so it is the pause that writes the line,
    // not the interval.
    h.engine().SendApplicationPause(true);  // the app goes to the background
    EXPECT_EQ(lineCount(), 2u);

    analytics.LogEvent("three");
    h.engine().SendApplicationQuit();
    EXPECT_EQ(lineCount(), 3u);
}

TEST(Analytics, RecentEventsKeepTheLastFewHundred) {
    Harness h(QuietFlushSettings());
    AnalyticsService& analytics = h.services().analytics;
    // 44 more than fit, so events 0 to 43 are pushed out and the oldest one left has i = 44.
    const int total = static_cast<int>(AnalyticsService::kRecentCapacity) + 44;
    for (int i = 0; i < total; ++i)
        analytics.LogEvent("tick", {{"i", i}});
    const auto& recent = analytics.RecentEvents();
    ASSERT_EQ(recent.size(), AnalyticsService::kRecentCapacity);
    // The int passed in is held as std::int64_t; std::get throws if the variant holds another
    // type.
    EXPECT_EQ(std::get<std::int64_t>(recent.front().params[0].value), 44);
    EXPECT_EQ(std::get<std::int64_t>(recent.back().params[0].value), total - 1);
}

}  // namespace
}  // namespace engine
