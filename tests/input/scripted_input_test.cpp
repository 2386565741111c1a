// Scripted timelines reach the input state on the frames their times say.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

namespace engine {
namespace {

// These tests put timed or immediate steps into a ScriptedInput, run the engine at a fixed step
// and check what the static Input calls report. The script drives the same input state that real
// devices do, so key, mouse and touch reads all apply. Expected frames come from FrameOf, while
// RunAndRecord keeps a per-frame history for the pointer tests. Because steps take effect when a
// frame runs, the reads follow engine.Frame().
constexpr double kStep = 1.0 / 90.0;

// The 0-based frame a step at `seconds` fires on: the first frame after install is time zero.
int FrameOf(double seconds) {
    // A step fires on the first frame whose time has reached it, hence the ceil: 0.5 s at 90
    // frames a second is frame 45. The small subtraction keeps a quotient that lands a hair above
    // 45 from being rounded up to 46.
    return static_cast<int>(std::ceil(seconds / kStep - 1e-6));
}

// One frame's pointer reading.
struct PointerFrame {
    int frame;
    bool held, down, up;
    Vec2 position;
};

class ScriptedInputTest : public ::testing::Test {
  protected:
    std::vector<PointerFrame> RunAndRecord(int frames) {
        std::vector<PointerFrame> out;
        // Numbering starts at 0 on each call, so the recorded frame matches FrameOf only when no
        // frame has run on this engine before.
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kStep);
            out.push_back({i, Input::GetMouseButton(0), Input::GetMouseButtonDown(0),
                           Input::GetMouseButtonUp(0), Input::mousePosition()});
        }
        return out;
    }
    // The edge is picked by pointer to member, so one search serves both down and up; -1 means it
    // did not occur in the recording.
    static int FirstFrame(const std::vector<PointerFrame>& frames, bool PointerFrame::*edge) {
        for (const auto& f : frames) {
            if (f.*edge) return f.frame;
        }
        return -1;
    }
    Engine engine;
    ScriptedInput& script = ScriptedInput::Install(engine);
};

TEST_F(ScriptedInputTest, TapGoesDownAtItsTimeAndUpOnTheNextFrame) {
    script.AddTap(0.5, {200, 300});
    const auto frames = RunAndRecord(60);
    EXPECT_EQ(FirstFrame(frames, &PointerFrame::down), FrameOf(0.5));
    EXPECT_EQ(FirstFrame(frames, &PointerFrame::up), FrameOf(0.5) + 1);
    EXPECT_EQ(frames[FrameOf(0.5)].position, Vec2(200, 300));
    EXPECT_TRUE(script.IsFinished());
}

TEST_F(ScriptedInputTest, HoldGlidesAndLiftsAfterItsDuration) {
    // The finger goes down on frame 9 and, 0.2 s later, lifts on frame 27.
    script.AddHold(0.1, {0, 0}, 0.2, Vec2{90, 180});
    const auto frames = RunAndRecord(40);
    const int down = FrameOf(0.1);
    const int up = FrameOf(0.3);
    EXPECT_EQ(FirstFrame(frames, &PointerFrame::down), down);
    EXPECT_EQ(FirstFrame(frames, &PointerFrame::up), up);
    for (int i = down; i < up; ++i)
        EXPECT_TRUE(frames[i].held) << i;
    // Halfway through, the finger is halfway along.
    const auto& mid = frames[(down + up) / 2];
    // The middle frame is (9 + 27) / 2 = 18, half of the 18-frame glide, which gives (45, 90). The
    // tolerances of 5 and 10 equal one frame of movement, 90 / 18 and 180 / 18.
    EXPECT_NEAR(mid.position.x, 45, 5);
    EXPECT_NEAR(mid.position.y, 90, 10);
    EXPECT_EQ(frames[up].position, Vec2(90, 180));
}

TEST_F(ScriptedInputTest, TimelineRunsOnRealTimeWhilePaused) {
    // A time scale of 0 stops game time, so a timeline that counted scaled time would never get to
    // 0.2 s.
    engine.clock().SetTimeScale(0);
    script.AddKeyPress(0.2, KeyCode::Space);
    int downFrame = -1;
    for (int i = 0; i < 40; ++i) {
        engine.Frame(kStep);
        // The last matching frame is kept, so a press reported a second time would also fail the
        // check below.
        if (Input::GetKeyDown(KeyCode::Space)) downFrame = i;
    }
    EXPECT_EQ(downFrame, FrameOf(0.2));
}

TEST_F(ScriptedInputTest, StepsAtOneTimeKeepTheirOrder) {
    // The key's down and up share a time but cannot share a frame, so the up appears one frame
    // later. The back press is a separate input and does not wait behind them.
    script.AddKeyDown(0, KeyCode::B).AddKeyUp(0, KeyCode::B).AddBack(0);
    engine.Frame(kStep);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(Input::BackPressed());
    engine.Frame(kStep);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::B));
}

TEST_F(ScriptedInputTest, ClickByNameTapsTheLocatedCentre) {
    std::vector<std::string> asked;
    script.SetLocator([&](std::string_view name) -> std::optional<Vec2> {
        asked.emplace_back(name);
        if (name == "Play") return Vec2{270, 480};
        return std::nullopt;
    });
    // The capture starts before the clicks are queued, so it sees the error whenever the name is
    // looked up.
    Log::Capture capture;
    // A name the locator cannot find costs one logged error and no tap; the next click still goes
    // through on the same frame.
    script.AddClick(0, "Missing").AddClick(0, "Play");
    engine.Frame(kStep);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(270, 480));
    engine.Frame(kStep);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(asked, (std::vector<std::string>{"Missing", "Play"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("Missing"));
}

TEST_F(ScriptedInputTest, ClickUsesTheLocatorRegisteredWithTheInputSystem) {
    // The script has no locator of its own in this test, so the lookup falls back to the one held
    // by the input system.
    engine.Get<InputSystem>()->SetElementLocator([](std::string_view) -> std::optional<Vec2> {
        return Vec2{1, 2};
    });
    script.ClickElement("Anything");
    engine.Frame(kStep);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(1, 2));
}

TEST_F(ScriptedInputTest, ImmediateHoldAndReleaseActOnTheNextFrame) {
    engine.Frame(kStep);
    script.Hold({10, 10});
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine.Frame(kStep);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A second Hold without a Release moves the same finger instead of pressing again, so the
    // touch reads Moved with delta (30 - 10, 0) = (20, 0).
    script.Hold({30, 10});
    engine.Frame(kStep);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, 0));
    script.Release();
    engine.Frame(kStep);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 10)) << "released where it was held";
}

TEST_F(ScriptedInputTest, SecondFingerRunsBesideThePointer) {
    // The hold lasts 90 frames, well past the 20 run here, while the tap of finger 1 lands on
    // frame 9. Mouse 0 must therefore stay held on every pass of the loop.
    script.AddHold(0, {10, 10}, 1.0).AddTap(0.1, {500, 500}, 1);
    bool sawTwo = false;
    for (int i = 0; i < 20; ++i) {
        engine.Frame(kStep);
        if (Input::touchCount() == 2) {
            sawTwo = true;
            EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
        }
        EXPECT_TRUE(Input::GetMouseButton(0)) << "finger 1 does not disturb mouse 0";
    }
    EXPECT_TRUE(sawTwo);
}

// What a script holds it can lift at once (a pilot leaving its scene); taps and fingers already
// lifted are left alone.
TEST_F(ScriptedInputTest, ReleaseAllLiftsEveryHeldFinger) {
    script.Hold({10, 10});
    script.Hold({200, 200}, 2);
    script.Hold({300, 300}, 4);
    engine.Frame(kStep);
    script.Release(4);
    engine.Frame(kStep);  // finger 4 ends
    // An ended touch is still listed on its last frame, so one more frame is needed before the
    // count falls from 3 to 2.
    engine.Frame(kStep);
    ASSERT_EQ(Input::touchCount(), 2);
    script.ReleaseAll();
    engine.Frame(kStep);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The loop covers whatever is listed, so a finger pressed or left held by ReleaseAll would
    // show up here with another phase.
    for (int i = 0; i < Input::touchCount(); ++i)
        EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Ended);
    engine.Frame(kStep);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine
