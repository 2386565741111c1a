#pragma once
// A fresh engine per test with helpers to run frames at the headless step.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine::test {

class EngineTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 90.0;

    void RunFrames(int n, double step = kStep) {
        for (int i = 0; i < n; ++i)
            engine.Frame(step);
    }
    void RunSeconds(double seconds, double step = kStep) {
        RunFrames(static_cast<int>(seconds / step + 0.5), step);
    }
    World& world() { return engine.world(); }

    std::vector<std::string> log;  // declared before the engine, which writes to it as it ends
    Engine engine;
};

// Writes "<tag>:<hook>" into a shared journal for each lifecycle hook.
class Journal : public Behaviour {
  public:
    Journal(std::vector<std::string>& log, std::string tag) : log_(&log), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool logUpdates = true;

  private:
    void Note(const char* hook) { log_->push_back(tag_ + ":" + hook); }
    std::vector<std::string>* log_;
    std::string tag_;
};

}  // namespace engine::test
