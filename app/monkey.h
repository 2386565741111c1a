#pragma once
// --monkey: seeded random touches, drags and back presses, a few a second, for as long as the
// run lasts (--frames / --seconds). It reads nothing of the game but whether the navigator
// accepts input, to catch a stuck state: input refused (or a scene load pending) for longer than
// `stuckSeconds` of real time ends the run as a failure. The same seed gives the same gestures.
//
// At the end it prints one line: "monkey: seed <n>, <taps> taps, <drags> drags, <backs> backs,
// scenes <names>".

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/app/run_options.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace app {

struct MonkeySettings {
    std::uint64_t seed = 1;
    double stuckSeconds = 60.0;  // real seconds without accepting input
    engine::Vec2 screen{540, 960};
};

class Monkey : public engine::Subsystem {
  public:
    Monkey(engine::Engine& engine, MonkeySettings settings);
    ~Monkey() override;

    bool failed() const { return failed_; }
    // The closing line (also printed when the engine shuts the monkey down).
    std::string Summary() const;
    std::function<void(const std::string&)> print;

    void Step();

  private:
    engine::Vec2 RandomPoint();
    double Now() const;

    engine::Engine& engine_;
    MonkeySettings settings_;
    engine::HookId hook_ = 0;
    std::mt19937_64 random_;
    double nextActionAt_ = 0;
    double lastAccepting_ = -1;
    int dragFramesLeft_ = 0;
    engine::Vec2 dragAt_{0, 0};
    engine::Vec2 dragStep_{0, 0};
    int taps_ = 0;
    int drags_ = 0;
    int backs_ = 0;
    std::vector<std::string> scenes_;
    bool failed_ = false;
    bool finished_ = false;
};

// Installs the monkey when the command line asks for it (else does nothing).
void InstallMonkey(engine::Engine& engine, bool enabled, const engine::RunOptions& options);

}  // namespace app
