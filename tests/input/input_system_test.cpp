// Frame state built from raw device changes: edges, queued transitions, touches, back key.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace engine {
namespace {

// The tests feed device changes into one InputSystem, advance the engine with Frame() and read the
// result through the static Input calls. A change shows up at the next Frame(), so the order feed,
// frame, read matters throughout. Changes to one control that cannot share a frame wait for later
// frames, which a table of controls checks with one common sequence. Touches go in as whole lists
// or one finger at a time, and finger 0 also drives mouse button 0. The last test reads Input with
// no system installed.
class InputSystemTest : public ::testing::Test {
  protected:
    void Frame() { engine.Frame(1.0 / 90.0); }
    Engine engine;
    // Install(engine) runs in this initializer, and members are built in declaration order, so
    // engine has to stay declared above it.
    InputSystem& input = InputSystem::Install(engine);
};

TEST_F(InputSystemTest, InstallTwiceGivesTheSameSystem) {
    EXPECT_EQ(&InputSystem::Install(engine), &input);
}

TEST_F(InputSystemTest, KeyEdgesHoldForOneWholeFrame) {
    input.SetKey(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    // Reading again in the same frame gives the same answer.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));

    // No new change is fed before this frame: the down edge drops out while the held state stays,
    // because held lasts until a release is fed.
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::anyKeyDown());

    input.SetKey(KeyCode::Space, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// What one frame reads of a control: held, went down, went up.
struct Edges {
    bool held, down, up;
    friend bool operator==(const Edges&, const Edges&) = default;
};

struct QuickPressCase {
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture; the press takes the
    // system as an argument and the read goes through static Input.
    void (*press)(InputSystem&, bool down);
    Edges (*read)();
};

const QuickPressCase kQuickPressCases[] = {
    {"key", [](InputSystem& in, bool d) { in.SetKey(KeyCode::A, d); },
     [] {
         return Edges{Input::GetKey(KeyCode::A), Input::GetKeyDown(KeyCode::A),
                      Input::GetKeyUp(KeyCode::A)};
     }},
    {"pointer as mouse 0",
     [](InputSystem& in, bool d) {
         in.SetPointer(d, {10, 20});
     },
     [] {
         return Edges{Input::GetMouseButton(0), Input::GetMouseButtonDown(0),
                      Input::GetMouseButtonUp(0)};
     }},
    {"right mouse button", [](InputSystem& in, bool d) { in.SetMouseButton(1, d); },
     [] {
         return Edges{Input::GetMouseButton(1), Input::GetMouseButtonDown(1),
                      Input::GetMouseButtonUp(1)};
     }},
    {"touch",
     [](InputSystem& in, bool d) {
         // The finger number 3 is an identity, not a position: the lone touch is still read back
         // as GetTouch(0).
         in.SetFinger(3, d, {5, 5});
     },
     [] {
         const bool any = Input::touchCount() == 1;
         // Canceled is only a filler for when there is no touch; every use of phase below is
         // guarded by any, so it never reaches the result.
         const TouchPhase phase = any ? Input::GetTouch(0).phase : TouchPhase::Canceled;
         // A lifted finger is still listed for one frame with phase Ended, so held has to leave
         // that phase out; otherwise the release frame would read as held and up together.
         return Edges{any && phase != TouchPhase::Ended, any && phase == TouchPhase::Began,
                      any && phase == TouchPhase::Ended};
     }},
};

TEST_F(InputSystemTest, PressAndReleaseInsideOneFrameGiveBothEdges) {
    for (const QuickPressCase& c : kQuickPressCases) {
        SCOPED_TRACE(c.name);
        // Three changes go in before a single frame runs. The system hands them out one per frame,
        // so the sequence reads as {held, down, up} = {1,1,0}, then {0,0,1}, then {1,1,0}. If
        // changes were merged to the latest state, the first press and its release would be lost.
        c.press(input, true);
        c.press(input, false);
        c.press(input, true);  // and a second press right after
        Frame();
        EXPECT_EQ(c.read(), (Edges{true, true, false}));
        Frame();
        EXPECT_EQ(c.read(), (Edges{false, false, true}));
        Frame();
        EXPECT_EQ(c.read(), (Edges{true, true, false}));
        // The queue is empty by now, so this release needs just the next frame, and the frame
        // after it shows no edge at all. That also leaves the control idle for the next case,
        // since the cases share one system.
        c.press(input, false);
        Frame();
        EXPECT_EQ(c.read(), (Edges{false, false, true}));
        Frame();
        EXPECT_EQ(c.read(), (Edges{false, false, false}));
    }
}

TEST_F(InputSystemTest, MultiTouchPhasesAndDeltas) {
    const std::array<RawTouch, 1> one{{{7, {100, 100}}}};
    input.SetTouches(one);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // SetTouches takes the full list of fingers now down. Finger 7 is matched by its number, so
    // its delta is (110 - 100, 95 - 100) = (10, -5); finger 8 is new and has no earlier position,
    // so its delta is zero.
    const std::array<RawTouch, 2> two{{{7, {110, 95}}, {8, {300, 400}}}};
    input.SetTouches(two);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -5));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(0, 0));

    input.SetTouches(two);  // nothing moved
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // A finger missing from the new list counts as lifted. Finger 8 moves from y 400 to 410 in the
    // same call, so one frame reports both an end and a move.
    const std::array<RawTouch, 1> second{{{8, {300, 410}}}};
    input.SetTouches(second);  // finger 7 lifted
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);  // an ended touch is still listed on its last frame
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);

    // Cancelling ends the touch with its own phase instead of Ended, and like an ended touch it is
    // listed for one frame before it goes.
    input.CancelTouches();
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, MouseFollowsFingerZeroAndHovers) {
    input.SetPointer(false, {40, 50});  // hovering: moves the mouse, presses nothing
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(40, 50));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);

    // Only the touch list is fed here; the mouse press and position come from finger 0 being in
    // it.
    const std::array<RawTouch, 1> finger0{{{0, {60, 70}}}};
    input.SetTouches(finger0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(60, 70));
}

TEST_F(InputSystemTest, BackPressedOnceForEachSource) {
    for (KeyCode key : {KeyCode::Escape, KeyCode::Backspace}) {
        input.SetKey(key, true);
        Frame();
        EXPECT_TRUE(Input::BackPressed());
        Frame();
        EXPECT_FALSE(Input::BackPressed()) << "held is not pressed again";
        input.SetKey(key, false);
        Frame();
        EXPECT_FALSE(Input::BackPressed());
    }
    // Two presses with no frame between them are counted, not merged: each is true for one frame
    // and the third frame is clear.
    input.PressBack();
    input.PressBack();
    Frame();
    EXPECT_TRUE(Input::BackPressed());
    Frame();
    EXPECT_TRUE(Input::BackPressed()) << "the second press gets its own frame";
    Frame();
    EXPECT_FALSE(Input::BackPressed());
}

// Fed events come from recordings on disk: codes out of range are dropped, not indexed, and
// a finger keeps its own number.
TEST_F(InputSystemTest, FedEventsWithCodesOutOfRangeAreDropped) {
    using K = InputEvent::Kind;
    // The bounds kKeyCount and kMouseButtons are themselves out of range, as valid codes lie below
    // them. Negative codes and a very large one cover the other ways an index could leave the
    // tables.
    for (const InputEvent bad : {InputEvent{K::Key, true, kKeyCount}, InputEvent{K::Key, true, -3},
                                 InputEvent{K::Key, true, 1 << 30},
                                 InputEvent{K::MouseButton, true, InputSystem::kMouseButtons},
                                 InputEvent{K::MouseButton, true, -1}}) {
        input.Feed(bad);
        Frame();
        EXPECT_FALSE(Input::anyKeyDown()) << "code " << bad.code;
    }
    // A good key and a finger follow the bad events through the same system, which shows that
    // dropping events does not stop later ones from getting through.
    input.Feed({K::Key, true, static_cast<int>(KeyCode::Space)});
    input.Feed({K::Finger, true, 3, {10, 20}});
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].fingerId, 3);
}

TEST(InputWithoutSystem, NothingIsPressed) {
    Engine engine;
    // A frame runs first, so the neutral answers hold in a running engine and not just before its
    // first frame.
    engine.Frame(1.0 / 90.0);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
