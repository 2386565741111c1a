#pragma once
// What the command line asks of a run, shared by the headless, windowed and offscreen drivers.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Engine;

struct RunOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;       // stop after this much game-loop time
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;
    std::string scene;           // start scene override
    std::string screenshotPath;  // offscreen: write a PNG here
    double screenshotAt = 0.0;   // ... after this many seconds
    int width = 540;
    int height = 960;
    double frameStep = 1.0 / 90.0;  // fixed frame step of headless and offscreen runs
    // When set, the step of each frame (0, 1, ...) of every driver instead: a replay gives the
    // recorded ones. The run stops when the game asks to quit.
    std::function<double(std::int64_t frame)> frameStepOf;
    bool autoplay = false;
    std::optional<int> levels;
};

// Each returns the process exit code.
int RunHeadless(Engine& engine, const RunOptions& options);
int RunWindowed(Engine& engine, const RunOptions& options);
int RunOffscreen(Engine& engine, const RunOptions& options);

}  // namespace engine
