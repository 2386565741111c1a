// The game binary run as a script runs it: every failure gives a non-zero exit code and one
// short line, a second game on the folder is refused, a full disk is reported, a clean run logs
// no warning, and the same seed gives the same save and events.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "run_binary.h"
#include "tests/support/temp_folder.h"

namespace reliability_test {
namespace {

using test_support::ReadFile;
using test_support::TempFolder;

// These must match the exit codes of the binary. They also differ from 124, which timeout gives
// for a run that hangs, so a hang cannot pass for a refusal.
constexpr int kBadArguments = 2;
constexpr int kFolderInUse = 3;
constexpr int kSaveFailed = 4;

TEST(BinaryRuns, BadArgumentsAreRefusedAtOnceInOneShortLine) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    // The values get past simple checks in different ways: nan compares false with any limit, inf
    // and 1e308 are valid doubles, twenty nines do not fit in 64 bits, and 12x begins with a good
    // number. The empty folder name is quoted so that the shell still passes it as an argument.
    const Case cases[] = {
        {"--seconds nan", "--seconds must be"},
        {"--seconds inf", "--seconds must be"},
        {"--seconds 1e308", "--seconds must be"},
        {"--seconds -1", "--seconds must be"},
        {"--frames 99999999999999999999", "--frames must be"},
        {"--frames 12x", "--frames must be"},
        {"--levels 0", "--levels must be"},
        {"--at nan --screenshot /tmp/x.png", "--at must be"},
        {"--data-dir \"\"", "--data-dir needs a folder name"},
        {"--autoplay --scene NoSuchScene", "is not one"},
    };
    // One folder serves all the cases, so the check after the loop covers them together.
    TempFolder folder("sd-reliability");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The default save folder points into the test's folder, to see that nothing uses it.
        const RunResult run = RunScript("HOME=" + folder.Path().string() +
                                        " XDG_DATA_HOME=" + folder.Path().string() +
                                        "/xdg timeout 30 $GAME " + "--headless " + c.arguments);
        EXPECT_EQ(run.exitCode, kBadArguments) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_LT(run.output.size(), 400u) << "short, with no number in 309 digits";
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "no case touched the default save";
}

// Opening /dev/full succeeds and writing to it fails with "no space left", so this reaches the
// failure of the write itself, which a bad path would not.
TEST(BinaryRuns, AScreenshotThatCannotBeWrittenFails) {
    TempFolder folder("sd-reliability");
    const RunResult run =
        RunScript("timeout 120 $GAME --screenshot /dev/full --data-dir " + folder.Path().string());
    // This comes before the checks because a machine without offscreen GL fails for another
    // reason, and its exit code would say nothing about the PNG.
    if (run.output.find("cannot render without a window") != std::string::npos) {
        GTEST_SKIP() << "no offscreen GL here";
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the PNG"), std::string::npos) << run.output;
    // A failed write must not be followed by the message of success.
    EXPECT_EQ(run.output.find("wrote"), std::string::npos) << run.output;
}

TEST(BinaryRuns, ASecondGameOnTheSameFolderIsRefused) {
    TempFolder folder("sd-reliability");
    const std::string dir = folder.Path().string();
    // The script starts a long game in the background and waits up to 200 * 0.05 = 10 s for its
    // lock file to have content; without the wait the second game could get the folder first. The
    // second game's exit code is kept in a variable because kill and wait overwrite $?. After wait
    // the first game is gone, so a third one must start normally. The first and third write to
    // /dev/null, which leaves the refusal in the output to the second.
    const RunResult run =
        RunScript("timeout 120 $GAME --headless --seconds 1000000 --data-dir " + dir +
                  " >/dev/null 2>&1 &\n"
                  "first=$!\n"
                  "for i in $(seq 200); do [ -s " +
                  dir +
                  "/instance.lock ] && break; sleep 0.05; done\n"
                  "timeout 30 $GAME --headless --frames 5 --data-dir " +
                  dir +
                  "\n"
                  "code=$?\n"
                  "kill $first; wait $first\n"
                  "timeout 30 $GAME --headless --frames 5 --data-dir " +
                  dir +
                  " >/dev/null 2>&1\n"
                  "echo \"after: $?\"\n"
                  "exit $code\n");
    EXPECT_EQ(run.exitCode, kFolderInUse) << run.output;
    EXPECT_NE(run.output.find("in use by another game"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("after: 0"), std::string::npos) << "the lock dies with its game";
}

TEST(BinaryRuns, ARunWhoseLastSaveFailedExitsNonZero) {
    struct Case {
        const char* name;
        const char* limit;  // shell set-up: the file size limit stands in for a full disk
        int exitCode;
    };
    // The first case runs the same command without a limit and shows that the failure comes from
    // the limit alone. In the second, ulimit -f 1 caps files at 1024 bytes. Going over the cap
    // normally kills the process with SIGXFSZ; the trap makes the shell ignore that signal, the
    // game inherits this, and its write returns an error that it can report.
    const Case cases[] = {
        {"room on the disk", "", 0},
        {"disk full", "trap \"\" XFSZ; ulimit -f 1;", kSaveFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("sd-reliability");
        const RunResult run = RunScript(std::string(c.limit) +
                                        " timeout 200 $GAME --headless --autoplay --levels 1 "
                                        "--data-dir " +
                                        folder.Path().string());
        // A failure prints just the last 2000 characters; the size is compared first because the
        // unsigned subtraction would wrap around for a shorter output.
        EXPECT_EQ(run.exitCode, c.exitCode)
            << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
        // Checked both ways: the message must appear when the save failed and stay away when it
        // did not.
        EXPECT_EQ(run.output.find("last save failed") != std::string::npos, c.exitCode != 0);
    }
}

TEST(BinaryRuns, ACleanRunLogsNoErrorAndNoTraceAboveDebug) {
    TempFolder folder("sd-reliability");
    const RunResult run = RunScript(
        "timeout 300 $GAME --headless --autoplay --levels 2 --data-dir " + folder.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Traces of values and code paths the game logs on every run: debug lines, never warnings.
    const char* traces[] = {
        "???", "111111111111", "22222222222", "AOA_FirstOpen:", "IsAdAvailable:", "Banner"};
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.starts_with("[error]")) << line;
        // The traces are allowed on lines of lower levels, so lines that are not warnings are
        // passed over.
        if (!line.starts_with("[warning]")) continue;
        for (const char* trace : traces) {
            EXPECT_EQ(line.find(trace), std::string::npos) << line;
        }
    }
    // Without this a run that printed nothing would pass the loop above.
    EXPECT_NE(run.output.find("result: "), std::string::npos);
}

// The save with the wall-clock dates taken out.
nlohmann::json SaveWithoutDates(const std::filesystem::path& folder) {
    nlohmann::json prefs = nlohmann::json::parse(ReadFile(folder / "prefs.json"));
    // The record is stored as a string that itself holds JSON, so it is parsed a second time
    // before the dates can be taken out.
    nlohmann::json record = nlohmann::json::parse(prefs.at("GameSave").get<std::string>());
    record.erase("timeInstall");
    record.erase("timeLastOpen");
    // The parsed record replaces the string, so the comparison goes by values and a difference
    // shows up field by field.
    prefs["GameSave"] = record;
    return prefs;
}

// The events with their time stamps taken out.
std::vector<nlohmann::json> EventsWithoutTimes(const std::filesystem::path& folder) {
    std::vector<nlohmann::json> events;
    std::istringstream lines(ReadFile(folder / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        // The log holds one JSON object per line; a line cut short makes parse throw and fails the
        // test.
        nlohmann::json event = nlohmann::json::parse(line);
        event.erase("t");
        events.push_back(std::move(event));
    }
    return events;
}

TEST(BinaryRuns, TheSameSeedGivesTheSameSaveAndEvents) {
    TempFolder first("sd-reliability");
    TempFolder second("sd-reliability");
    // Pointers, because a braced list of the folders themselves would copy them.
    for (const TempFolder* folder : {&first, &second}) {
        const RunResult run =
            RunScript("timeout 300 $GAME --headless --autoplay --levels 3 --seed 11 --data-dir " +
                      folder->Path().string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    EXPECT_EQ(SaveWithoutDates(first.Path()), SaveWithoutDates(second.Path()));
    const auto events = EventsWithoutTimes(first.Path());
    // Two empty logs would be equal too, so the run must have logged something worth comparing.
    EXPECT_GT(events.size(), 3u);
    EXPECT_EQ(events, EventsWithoutTimes(second.Path()));
}

}  // namespace
}  // namespace reliability_test
