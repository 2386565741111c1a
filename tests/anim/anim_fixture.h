#pragma once
// A fresh engine per test, frames at the headless step, and small clips with known lengths.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/anim_clip.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine::test {

// A clip that moves nothing, to test the bookkeeping of time and states.
inline std::shared_ptr<const AnimationClip> Clip(std::string name, float length, bool loop = true) {
    return std::make_shared<EmptyClip>(std::move(name), length, loop);
}

class AnimTest : public ::testing::Test {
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

    Animator& MakeAnimator(std::shared_ptr<const AnimatorController> controller,
                           std::string name = "figure") {
        return world().CreateObject(std::move(name)).AddComponent<Animator>(std::move(controller));
    }

    Engine engine;
};

}  // namespace engine::test
