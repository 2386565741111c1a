// The drag-to-face steering: the look direction is the finger's offset from where it went down,
// it is zero at a new touch until the finger moves, and it keeps its last value once the finger
// lifts.

#include <gtest/gtest.h>

#include <vector>

#include "common/touch_rotate_single.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

namespace game {
namespace {

TEST(TouchRotateSingleTest, TheLookDirectionFollowsTheDragFromWhereTheFingerWentDown) {
    engine::Engine running;
    engine::InputSystem::Install(running);
    engine::ScriptedInput::Install(running);
    engine::ScriptedInput& script = *running.Get<engine::ScriptedInput>();
    TouchRotateSingle::eulerRotation = {5, 0, 5};
    TouchRotateSingle& drag =
        running.world().CreateObject("TouchRotateSingle").AddComponent<TouchRotateSingle>();
    EXPECT_EQ(TouchRotateSingle::eulerRotation, engine::Vec3(0, 0, 0)) << "cleared when it wakes";

    // Each step: the finger held at a point (or lifted), then what the drag holds.
    struct Step {
        bool held;
        engine::Vec2 finger;
        bool dragging;
        engine::Vec2 center;
        engine::Vec3 look;
    };
    const std::vector<Step> steps = {
        {true, {100, 200}, true, {100, 200}, {0, 0, 0}},    // down: nothing yet
        {true, {130, 200}, true, {100, 200}, {30, 0, 0}},   // dragged right
        {true, {130, 260}, true, {100, 200}, {30, 0, 60}},  // and up the screen: depth
        {true, {80, 150}, true, {100, 200}, {-20, 0, -50}},
        {false, {80, 150}, false, {100, 200}, {-20, 0, -50}},  // lifted: the last value stays
        {true, {300, 400}, true, {300, 400}, {0, 0, 0}},       // a new touch starts from nothing
        {true, {300, 390}, true, {300, 400}, {0, 0, -10}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.held) {
            script.Hold(s.finger);
        } else {
            script.Release();
        }
        // Two frames: a lifted touch still counts in the frame it ends.
        running.Frame(0.05);
        running.Frame(0.05);
        EXPECT_EQ(drag.dragging, s.dragging) << "step " << i;
        EXPECT_EQ(drag.center, s.center) << "step " << i;
        EXPECT_EQ(TouchRotateSingle::eulerRotation, s.look) << "step " << i;
        if (s.held) {
            EXPECT_EQ(drag.direction, s.finger - s.center) << "step " << i;
        }
    }
}

}  // namespace
}  // namespace game
