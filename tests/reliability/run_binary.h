#pragma once
// Runs shell scripts that start the game binary ($GAME) and collects their exit code and output.

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace reliability_test {

struct RunResult {
    int exitCode = -1;   // the script's exit code
    std::string output;  // standard output and error together
};

// Runs `script` with bash, $GAME naming the game binary. Scripts bound their own run time
// (`timeout`), so a hang shows as exit code 124 instead of a stuck test.
inline RunResult RunScript(const std::string& script) {
    ::setenv("GAME", SD_GAME_BINARY, 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    RunResult result;
    std::string quoted = "'";
    for (const char c : script) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    quoted += "'";
    std::FILE* pipe = ::popen(("bash -c " + quoted + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace reliability_test
