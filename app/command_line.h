#pragma once
// Parses the command line into run options. Bad arguments give a message and exit code 2.

#include <optional>
#include <span>
#include <string>

#include "platform/app/run_options.h"

namespace app {

struct ParsedCommandLine {
    engine::RunOptions options;
    std::optional<int> exitCode;   // set when the program should stop now (help, bad arguments)
    std::string screenshotsOfAll;  // --screenshots-of-all: write every screen's picture here
    std::string recordFile;        // --record: write the run's recording here
    std::string replayFile;        // --replay: play this recording back
    bool dataDirGiven = false;     // --data-dir was on the command line
    bool monkey = false;           // --monkey: random gestures (app/monkey.h)
    bool careless = false;         // --pilot careless: the mini-games' careless players play
    bool pilotGiven = false;       // --pilot was on the command line
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

// The project's version ("0.1").
const char* Version();

// $XDG_DATA_HOME/survival-days, else ~/.local/share/survival-days.
std::filesystem::path DefaultDataDir();

}  // namespace app
