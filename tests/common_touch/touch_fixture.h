#pragma once
// An engine with input, physics and UI, fed frame by frame with a pointer the test moves.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_system.h"

namespace game::test {

class TouchTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 90.0;

    TouchTest()
        : input(engine::InputSystem::Install(engine)),
          physics(engine::PhysicsWorld::Install(engine)) {
        engine::UiSystem::Install(engine);
        engine::Screen::Set(540, 960);
    }

    engine::World& world() { return engine.world(); }
    void Frame() { engine.Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // One frame with the pointer down (or moved) at / up at `p`.
    void Down(engine::Vec2 p) {
        input.SetPointer(true, p);
        Frame();
    }
    void Up(engine::Vec2 p) {
        input.SetPointer(false, p);
        Frame();
    }

    engine::Engine engine;
    engine::InputSystem& input;
    engine::PhysicsWorld& physics;
};

}  // namespace game::test
