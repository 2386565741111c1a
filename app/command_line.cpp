/*
 * Turns the program's arguments into a ParsedCommandLine with the CLI11 library. Flags, the seed
 * and most names are written straight into the result while CLI11 parses; counts and times arrive
 * as text and go through ParseCount and ParseSeconds afterwards, which enforce the ranges.
 * Failures end in one short message and an exit code in the result instead of an exception.
 * Callers must look at exitCode first: when it is set, the options may be only partly filled.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/exit_codes.h"

namespace app {

const char* Version() {
    return SD_VERSION;
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME empty and HOME=/home/me the
// result is /home/me/.local/share/survival-days; with neither, a folder under the current
// directory. Only the path is built here; no folder is created.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "survival-days";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "survival-days";
    }
    return std::filesystem::current_path() / "survival-days-data";
}

namespace {

// Longest runs the command line accepts: a day of frames is 7.8 million, so these bounds leave
// room for any soak run while keeping every count and time far from overflow.
constexpr std::int64_t kMaxFrames = 1'000'000'000;
constexpr double kMaxSeconds = 10'000'000;  // about 115 days
constexpr int kMaxLevels = 1'000'000;

// A whole number from 0 to `max`, or an error naming the option.
std::optional<std::string> ParseCount(std::string_view option, const std::string& text,
                                      std::int64_t min, std::int64_t max, std::int64_t& out) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so "12x" gives 12 with ptr on the x,
    // and only the ptr != end test rejects it. A number too large for 64 bits comes back as an
    // error in ec. `out` is written only on success.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
        return std::string(option) + " must be a whole number from " + std::to_string(min) +
               " to " + std::to_string(max) + " (got '" + text + "')";
    }
    out = value;
    return std::nullopt;
}

// A finite number of seconds from 0 to kMaxSeconds, or an error naming the option.
std::optional<std::string> ParseSeconds(std::string_view option, const std::string& text,
                                        double& out) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan". NaN compares false with both bounds, so without
    // isfinite it would pass as a valid time. Exponents are fine: "1e3" is 1000 seconds.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 ||
        value > kMaxSeconds) {
        // Cast to a whole number so the message says 10000000, not 10000000.000000.
        return std::string(option) + " must be a number of seconds from 0 to " +
               std::to_string(static_cast<std::int64_t>(kMaxSeconds)) + " (got '" + text + "')";
    }
    out = value;
    return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    // CLI11 keeps references to these fields and to the local strings below and fills them during
    // cli.parse, so they must all live until then.
    engine::RunOptions& o = parsed.options;
    CLI::App cli{"Survival Days: eight survival contests, one season at a time.", "survival-days"};
    cli.set_version_flag("--version", std::string("survival-days ") + SD_VERSION);
    cli.footer("Data folder (saves, settings): " + DefaultDataDir().string() +
               " unless --data-dir says otherwise.\n");
    // Numbers are taken as text and checked here, so that every range error is one short line.
    std::string frames, seconds, at, levels, dataDir;

    cli.add_flag("--headless", o.headless, "Run without a window, with a fixed 1/90 s frame step");
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames");
    auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after S seconds of game loop");
    // Bound directly to its field, so CLI11 does the conversion itself and reports unusable text
    // as a parse error.
    cli.add_option("--seed", o.seed, "Seed of the random numbers (default 1)");
    auto* dataDirOption = cli.add_option(
        "--data-dir", dataDir, "Folder of the save data (default $XDG_DATA_HOME/survival-days)");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first one");
    auto* shot = cli.add_option("--screenshot", o.screenshotPath,
                                "Render offscreen (no X needed) and write a 540x960 PNG here");
    // Needs --screenshot: given alone, --at is a parse error.
    auto* atOption =
        cli.add_option("--at", at, "Seconds of game loop before the screenshot (default 0)")
            ->needs(shot);

    auto* record = cli.add_option("--record", parsed.recordFile,
                                  "Record the run (seed, starting save, every input) into FILE");
    cli.add_option("--replay", parsed.replayFile,
                   "Play back a recording from its own starting save (in a scratch folder)")
        ->excludes(record);
    cli.add_option("--screenshots-of-all", parsed.screenshotsOfAll,
                   "Write a PNG of every screen into this folder (offscreen), then stop");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the autopilot play (with --scene NAME: that mini-game once)");
    auto* levelsOption =
        cli.add_option("--levels", levels, "With --autoplay: stop after N levels (1 or more)");
    // Keeps this value when the option is left out; pilotGiven tells that default apart from an
    // explicit "autopilot".
    std::string pilot = "autopilot";
    auto* pilotOption =
        cli.add_option("--pilot", pilot,
                       "Who plays the mini-games, 'autopilot' (default with --autoplay) or "
                       "'careless' (a player who loses); without --autoplay the person still "
                       "drives the screens between the levels")
            ->check(CLI::IsMember({"autopilot", "careless"}));
    // The excluded option is looked up by name right here, so --autoplay must already be declared
    // above.
    cli.add_flag("--monkey", parsed.monkey,
                 "Random touches, drags and back presses from --seed (with --frames or --seconds)")
        ->excludes("--autoplay");

    // Returns a copy of the result with exitCode set, so each error path can simply return
    // fail(...).
    const auto fail = [&](const std::string& message) {
        std::cerr << "survival-days: " << message << "\n"
                  << "Run 'survival-days --help' for the options.\n";
        parsed.exitCode = kExitBadArguments;
        return parsed;
    };
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        parsed.exitCode = cli.exit(e);
        return parsed;
    } catch (const CLI::CallForVersion& e) {
        parsed.exitCode = cli.exit(e);
        return parsed;
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    std::int64_t count = 0;
    double time = 0;
    // Tests whether the option was given, not whether its text is empty, so an empty --frames
    // value reaches ParseCount and is refused. An option left out keeps the default in `o`.
    if (framesOption->count() > 0) {
        if (auto error = ParseCount("--frames", frames, 0, kMaxFrames, count)) return fail(*error);
        o.frames = count;
    }
    if (secondsOption->count() > 0) {
        if (auto error = ParseSeconds("--seconds", seconds, time)) return fail(*error);
        o.seconds = time;
    }
    if (atOption->count() > 0) {
        if (auto error = ParseSeconds("--at", at, time)) return fail(*error);
        o.screenshotAt = time;
    }
    if (levelsOption->count() > 0) {
        // The minimum is 1 here, so --levels 0 is an error although --frames 0 is accepted. The
        // upper bound keeps the cast to int below in range.
        if (auto error = ParseCount("--levels", levels, 1, kMaxLevels, count)) return fail(*error);
        o.levels = static_cast<int>(count);
    }
    parsed.dataDirGiven = dataDirOption->count() > 0;
    if (dataDirOption->count() > 0 && dataDir.empty()) {
        // An empty folder name would silently mean the player's own save.
        return fail("--data-dir needs a folder name (leave the option out for the default)");
    }
    // An empty path means "no screenshot" to InstallSubsystems, so the run would go on as if the
    // option had not been given.
    if (shot->count() > 0 && o.screenshotPath.empty()) {
        return fail("--screenshot needs a file name");
    }
    // The check on --pilot admits two words only, so anything else here is "autopilot".
    parsed.careless = pilot == "careless";
    parsed.pilotGiven = pilotOption->count() > 0;
    // An empty name given on the command line was refused above, so empty here means the option
    // was left out.
    o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    return parsed;
}

}  // namespace app
