#pragma once
// A headless engine at 540x960 with the UI and scripted input installed.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"

namespace engine::test {

// An engine with the UI and scripted input; one per test or per table case.
struct UiHarness {
    static constexpr double kStep = 1.0 / 90.0;

    UiHarness() { Screen::Set(540, 960); }
    ~UiHarness() { Screen::Set(540, 960); }
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    World& world() { return engine.world(); }
    // Pointer down at `from`, moved in `steps` frames to `to`, then released on the next frame.
    void Drag(Vec2 from, Vec2 to, int steps) {
        script.Hold(from);
        RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            script.Hold(from + (to - from) * (float(i) / float(steps)));
            RunFrames(1);
        }
        script.Release();
        RunFrames(1);
    }

    Engine engine;
    UiSystem& ui = UiSystem::Install(engine);
    ScriptedInput& script = ScriptedInput::Install(engine);
};

class UiTest : public ::testing::Test, public UiHarness {};

// Counts clicks of a button.
struct ClickCounter {
    explicit ClickCounter(Button& button) {
        button.onClick.AddListener([this] { ++clicks; });
    }
    int clicks = 0;
};

}  // namespace engine::test
