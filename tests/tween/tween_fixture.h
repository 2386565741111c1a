#pragma once
// A fresh engine with a tween manager per test, frame helpers at the headless step, and small
// stand-ins for UI targets (the UI layer is not a dependency of the tween tests).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/tween.h"
#include "platform/anim/tween_manager.h"
#include "platform/anim/tween_targets.h"
#include "platform/anim/tween_transform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine::test {

class TweenTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 90.0;
    static constexpr float kTolerance = 1e-3f;

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    // Whole frames covering `seconds`.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kStep + 0.5)); }

    Transform& MakeObject(const std::string& name, Vec3 position = Vec3(0.0f)) {
        Transform& t = engine.world().CreateObject(name).transform();
        t.SetPosition(position);
        return t;
    }

    Engine engine;
    TweenManager& tweens = TweenManager::Install(engine);
};

inline ::testing::AssertionResult IsNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
           << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
#define EXPECT_VEC3_NEAR(...) EXPECT_TRUE(::engine::test::IsNear(__VA_ARGS__))

// Shows a colour, like a UI image; an engine Object, so its tweens die with it.
class FakeImage : public Behaviour {
  public:
    Vec4 color() const { return color_; }
    void SetColor(Vec4 c) {
        color_ = c;
        ++writes;
    }
    int writes = 0;

  private:
    Vec4 color_{1, 1, 1, 1};
};

// A colour holder that is not an engine Object (a material).
struct FakeMaterial {
    Vec4 color() const { return value; }
    void SetColor(Vec4 c) { value = c; }
    Vec4 value{1, 1, 1, 1};
};

class FakeCanvasGroup : public Behaviour {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

  private:
    float alpha_ = 1.0f;
};

class FakeRect : public Behaviour {
  public:
    Vec2 anchoredPosition() const { return position_; }
    void SetAnchoredPosition(Vec2 p) { position_ = p; }

  private:
    Vec2 position_{0, 0};
};

}  // namespace engine::test
