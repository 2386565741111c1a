/*
 * Checks the camera's mapping between world and screen, the choice of the main camera, and the
 * fitting of the logical screen into a framebuffer. The camera tests use a logical screen of 540
 * by 960 and place cameras through MakeCamera; results are compared with values worked out by hand
 * or with the inverse mapping. Screen points start at the bottom left, and their z is the depth
 * along the view axis. The viewport tests need no engine and work on plain numbers.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/viewport_fit.h"

namespace engine::test {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    // Projection depends on the screen size, so it is set here before a test body runs; the centre
    // 270, 480 and the edges 540, 960 used below follow from it.
    void SetUp() override { Screen::Set(540, 960); }
    // The world of the engine owns the object, so the returned reference is good as long as the
    // fixture's engine and the object live.
    Camera& MakeCamera(Vec3 position, Vec3 euler) {
        GameObject& go = engine.world().CreateObject("Camera");
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
    Engine engine;
};

TEST_F(CameraTest, ProjectsInTheLeftHandedFrame) {
    // The camera looks along +z from z = -10, so the origin lies on its axis at depth 0 - (-10) =
    // 10 and lands in the middle of the screen.
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    const Vec3 ahead = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(ahead.x, 270.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 480.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, 270.0f) << "+x is to the right";
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 0}).y, 480.0f) << "+y is up";
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    const float top = 10.0f * std::tan(glm::radians(cam.fieldOfView * 0.5f));
    EXPECT_NEAR(cam.WorldToScreenPoint({0, top, 0}).y, 960.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenPointToRayRoundTrips) {
    Camera& cam = MakeCamera({3, 4, -8}, {20, -35, 5});
    cam.fieldOfView = 50.0f;
    const Vec2 points[] = {{0, 0}, {270, 480}, {540, 960}, {100, 800}, {500, 30}};
    for (const Vec2 p : points) {
        const Ray ray = cam.ScreenPointToRay(p);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Points along one ray must fall on the same pixel, however far out they are.
        for (float distance : {1.0f, 7.5f, 40.0f}) {
            const Vec3 s = cam.WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(s.x, p.x, 1e-2f) << distance;
            EXPECT_NEAR(s.y, p.y, 1e-2f) << distance;
        }
        // The ray starts on the near plane.
        EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, cam.nearClipPlane, 1e-4f);
        // ScreenToWorldPoint lands on the same ray.
        const Vec3 w = cam.ScreenToWorldPoint({p.x, p.y, 12.0f});
        // The direction has length 1, so the length of the cross product is the distance of w from
        // the line of the ray.
        EXPECT_NEAR(glm::length(glm::cross(w - ray.origin, ray.direction)), 0.0f, 1e-3f);
        // The 12 is a depth along the view axis; away from the centre of the screen the distance
        // along the ray is longer.
        EXPECT_NEAR(cam.WorldToScreenPoint(w).z, 12.0f, 1e-3f);
    }
}

TEST_F(CameraTest, MatricesAgreeWithWorldToScreenPoint) {
    Camera& cam = MakeCamera({1, 2, -6}, {10, 30, 0});
    const Mat4 clip = cam.ProjectionMatrix() * cam.ViewMatrix();
    for (const Vec3 p : {Vec3(0, 0, 0), Vec3(2, 1, 3), Vec3(-1, 3, 1)}) {
        const Vec4 c = clip * Vec4(p, 1.0f);
        const Vec3 s = cam.WorldToScreenPoint(p);
        // Dividing by w gives -1 to 1 across the screen, which is moved to 0 to 1 and scaled to
        // pixels: 0 becomes 0.5 * 540 = 270. In a perspective projection w is the view depth,
        // hence the comparison with s.z below.
        EXPECT_NEAR((c.x / c.w * 0.5f + 0.5f) * 540.0f, s.x, 1e-2f);
        EXPECT_NEAR((c.y / c.w * 0.5f + 0.5f) * 960.0f, s.y, 1e-2f);
        EXPECT_NEAR(c.w, s.z, 1e-4f);
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &first);
    Camera& tagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &first) << "no tag yet: the first camera";
    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    // A disabled camera does not count even with the tag, so the choice falls back to the untagged
    // one.
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    // One camera is disabled and the other sits on an inactive object, so callers must be ready
    // for null.
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &tagged);
}

TEST(ViewportFitTest, KeepsTheAspectWithCentredBars) {
    struct Case {
        int fbW, fbH;
        Rect expected;
    };
    // The smaller of the two scales wins and the rest is split in half: 1000 by 960 allows a scale
    // of 1, which leaves (1000 - 540) / 2 = 230 on either side, and 540 by 1200 leaves (1200 -
    // 960) / 2 = 120 above and below.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exact
        {1080, 1920, {0, 0, 1080, 1920}},  // scaled up
        {1000, 960, {230, 0, 540, 960}},   // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // tall: bars top and bottom
    };
    for (const Case& c : cases) {
        const Rect r = FitViewport(c.fbW, c.fbH, 540, 960);
        EXPECT_EQ(r.x, c.expected.x) << c.fbW << "x" << c.fbH;
        EXPECT_EQ(r.y, c.expected.y) << c.fbW << "x" << c.fbH;
        EXPECT_EQ(r.width, c.expected.width) << c.fbW << "x" << c.fbH;
        EXPECT_EQ(r.height, c.expected.height) << c.fbW << "x" << c.fbH;
    }
    const Rect wide = FitViewport(1000, 960, 540, 960);
    // The bar is taken off first and the scale divided out after: 500 - 230 = 270 at scale 1, and
    // below 1080 / 2 = 540 at scale 2.
    const Vec2 logical = FramebufferToLogical({230 + 270, 480}, wide, 540, 960);
    EXPECT_FLOAT_EQ(logical.x, 270);
    EXPECT_FLOAT_EQ(logical.y, 480);
    const Vec2 doubled =
        FramebufferToLogical({1080, 0}, FitViewport(1080, 1920, 540, 960), 540, 960);
    EXPECT_FLOAT_EQ(doubled.x, 540);
}

}  // namespace
}  // namespace engine::test
