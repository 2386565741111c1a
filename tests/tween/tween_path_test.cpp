// Path tweens: constant speed along the path, look-ahead facing, spline through its points.

#include <array>
#include <cmath>

#include "tests/tween/tween_fixture.h"

namespace engine::test {
namespace {

// Moves objects along paths given as waypoints and compares position and facing at chosen moments.
// Each test starts one path tween and steps time with RunSeconds, so the expected numbers follow
// from path length and elapsed time. Linear ease is set wherever a midway position is checked,
// because the default ease would shift it.
class TweenPathTest : public TweenTest {};

TEST_F(TweenPathTest, LinearPathIsWalkedAtConstantSpeedFacingAhead) {
    Transform& walker = MakeObject("walker");
    // An L: 3 along +z, then 1 along +x (total 4).
    const std::array<Vec3, 2> waypoints{Vec3{0, 0, 3}, Vec3{1, 0, 3}};
    int completions = 0;
    DOPath(walker, waypoints, 2.0f, PathType::Linear)
        .SetEase(Ease::Linear)
        .SetLookAt(0.01f)
        .OnComplete([&] { ++completions; });
    RunSeconds(1.0);
    EXPECT_VEC3_NEAR(walker.position(), {0, 0, 2});  // half of the length, on the first leg
    EXPECT_VEC3_NEAR(walker.forward(), {0, 0, 1});
    // Time is now 1.7 s of 2 s, past the corner at 3 units, so the facing must have switched to
    // the second leg.
    RunSeconds(0.7);
    EXPECT_VEC3_NEAR(walker.position(), {0.4f, 0, 3});  // 3.4 of 4 along
    EXPECT_VEC3_NEAR(walker.forward(), {1, 0, 0});
    RunSeconds(0.3);
    EXPECT_VEC3_NEAR(walker.position(), {1, 0, 3});
    EXPECT_VEC3_NEAR(walker.forward(), {1, 0, 0}) << "at the end it keeps facing the way it came";
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenPathTest, RelativeLocalPathStartsFromTheObjectAndLoopsForever) {
    Transform& parent = MakeObject("track", {10, 0, 0});
    Transform& figure = MakeObject("figure");
    figure.SetParent(&parent, false);
    figure.SetLocalPosition({0, 0, 1});
    const std::array<Vec3, 1> offsets{Vec3{0, 0, 2}};
    // The offset is added to the local start (0, 0, 1), so the path ends at z = 3 and half a loop
    // gives z = 2. The parent's x = 10 shows up only in the world position.
    Tween loop = DOLocalPath(figure, offsets, 1.0f)
                     .SetRelative()
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Restart);
    RunSeconds(0.5);
    EXPECT_VEC3_NEAR(figure.localPosition(), {0, 0, 2});
    EXPECT_VEC3_NEAR(figure.position(), {10, 0, 2});
    RunSeconds(1.0);
    EXPECT_VEC3_NEAR(figure.localPosition(), {0, 0, 2}) << "a loop later, at the same place";
    EXPECT_TRUE(loop.IsPlaying());
}

TEST_F(TweenPathTest, CatmullRomPassesThroughEveryWaypoint) {
    Transform& t = MakeObject("t");
    const std::array<Vec3, 3> waypoints{Vec3{2, 1, 0}, Vec3{4, -1, 0}, Vec3{6, 0, 0}};
    // Starts far above any real distance so that the first update replaces it.
    std::array<float, 3> closest{1e9f, 1e9f, 1e9f};
    DOPath(t, waypoints, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear).OnUpdate([&] {
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            closest[i] = std::min(closest[i], glm::length(t.position() - waypoints[i]));
        }
    });
    RunSeconds(1.0);
    for (float d : closest)
        EXPECT_LT(d, 0.1f);
    EXPECT_VEC3_NEAR(t.position(), waypoints.back());
}

TEST_F(TweenPathTest, TopDownFacingIgnoresClimbing) {
    Transform& t = MakeObject("t");
    const std::array<Vec3, 1> ramp{Vec3{0, 5, 5}};
    // The ramp climbs at 45 degrees, so an unflattened direction would have equal y and z parts.
    DOPath(t, ramp, 1.0f, PathType::Linear, PathMode::TopDown2D).SetLookAt(0.05f);
    RunSeconds(0.5);
    EXPECT_VEC3_NEAR(t.forward(), {0, 0, 1});
}

}  // namespace
}  // namespace engine::test
