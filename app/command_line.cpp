#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace app {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "survival-days";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "survival-days";
    }
    return std::filesystem::current_path() / "survival-days-data";
}

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    engine::RunOptions& o = parsed.options;
    CLI::App cli{"Survival Days: eight survival contests, one season at a time.", "survival-days"};
    std::int64_t frames = -1;
    double seconds = -1;
    std::string dataDir;

    cli.add_flag("--headless", o.headless, "Run without a window, with a fixed 1/90 s frame step");
    cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds, "Stop after S seconds of game loop")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed of the random numbers (default 1)");
    cli.add_option("--data-dir", dataDir,
                   "Folder of the save data (default $XDG_DATA_HOME/survival-days)");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first one");
    auto* shot = cli.add_option("--screenshot", o.screenshotPath,
                                "Render offscreen (no X needed) and write a 540x960 PNG here");
    cli.add_option("--at", o.screenshotAt, "Seconds of game loop before the screenshot (default 0)")
        ->check(CLI::NonNegativeNumber)
        ->needs(shot);

    cli.add_option("--screenshots-of-all", parsed.screenshotsOfAll,
                   "Write a PNG of every screen into this folder (offscreen), then stop");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the autopilot play (with --scene NAME: that mini-game once)");
    int levels = -1;
    cli.add_option("--levels", levels, "With --autoplay: stop after N levels")
        ->check(CLI::PositiveNumber);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        parsed.exitCode = cli.exit(e);
        return parsed;
    } catch (const CLI::ParseError& e) {
        std::cerr << "survival-days: " << e.what() << "\n"
                  << "Run 'survival-days --help' for the options.\n";
        parsed.exitCode = 2;
        return parsed;
    }
    if (frames >= 0) o.frames = frames;
    if (levels > 0) o.levels = levels;
    if (seconds >= 0) o.seconds = seconds;
    o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    return parsed;
}

}  // namespace app
