// The offscreen and windowed drivers as the command line runs them.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/app/run_options.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace engine::test {
namespace {

// Moves its object right at 1 unit per second of game time.
class Slide : public Behaviour {
  public:
    void Update() override { transform().Translate(Vec3(Time::deltaTime(), 0, 0), Space::World); }
};

// The box is unlit red on a black background, so a pixel's red value tells whether the box covers
// it, with no light or shading to allow for.
void BuildScene(Engine& engine) {
    GameObject& cam = engine.world().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    GameObject& box = engine.world().CreateObject("Box");
    box.transform().SetPosition({-1, 0, 0});
    auto& mr = box.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box));
    mr.material().color = {1, 0, 0, 1};
    mr.material().unlit = true;
    box.AddComponent<Slide>();
}

TEST(OffscreenDriverTest, WritesThePictureOfTheScreenshotTime) {
    Engine engine;
    BuildScene(engine);
    RunOptions options;
    options.screenshotPath = ::testing::TempDir() + "offscreen_driver.png";
    // At 1 unit per second, 2 s of game time take the box from -1 to -1 + 2 = 1.
    options.screenshotAt = 2.0;  // the box slides from x = -1 to x = +1
    ASSERT_EQ(RunOffscreen(engine, options), 0);

    int w = 0, h = 0, channels = 0;
    // The last argument asks for 4 bytes per pixel whatever the file holds; channels receives the
    // file's own count and is not used for indexing.
    unsigned char* pixels = stbi_load(options.screenshotPath.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // PNG rows run top-down; screen points bottom-up.
    const auto red = [&](Vec3 world) {
        const Vec3 s = camera->WorldToScreenPoint(world);
        const int row = h - 1 - static_cast<int>(s.y);
        return pixels[(static_cast<std::size_t>(row) * w + static_cast<int>(s.x)) * 4];
    };
    // The point lies on the face of the box turned to the camera, at z = -0.5. The limits 200 and
    // 30 leave room for small differences in colour.
    EXPECT_GT(red({1, 0.3f, -0.5f}), 200) << "the box is where it slid to";
    EXPECT_LT(red({-1, 0.3f, -0.5f}), 30) << "and no longer where it started";
    stbi_image_free(pixels);
}

TEST(OffscreenDriverTest, ScreenshotTimeAndRunLimitsPickTheFrame) {
    struct Case {
        const char* name;
        double screenshotAt;
        std::optional<std::int64_t> frames;
        std::optional<double> seconds;
        std::uint64_t expectedFrames;
    };
    // Offscreen time advances 90 frames a second, so 1.0 s means 90 frames and 0.5 s means 45. The
    // earliest limit wins: 30 frames end the run before the 90 of the screenshot time. A
    // screenshot time of 0 counts as not given, so the picture comes at the end of the run, after
    // 12 frames or after a single one.
    const Case cases[] = {
        {"time only", 1.0, {}, {}, 90},
        {"frames cut the time short", 1.0, 30, {}, 30},
        {"seconds cut the time short", 1.0, {}, 0.5, 45},
        {"no time: the end of the run", 0.0, 12, {}, 12},
        {"nothing asked: one frame", 0.0, {}, {}, 1},
    };
    for (const Case& c : cases) {
        // A fresh engine per case, because the frame count belongs to its clock and would
        // otherwise add up.
        Engine engine;
        BuildScene(engine);
        RunOptions options;
        options.screenshotPath = ::testing::TempDir() + "offscreen_frames.png";
        options.screenshotAt = c.screenshotAt;
        options.frames = c.frames;
        options.seconds = c.seconds;
        EXPECT_EQ(RunOffscreen(engine, options), 0) << c.name;
        EXPECT_EQ(engine.clock().frameCount(), c.expectedFrames) << c.name;
    }
}

TEST(OffscreenDriverTest, UnwritablePathFailsWithAMessage) {
    Engine engine;
    BuildScene(engine);
    RunOptions options;
    options.screenshotPath = "/nonexistent-dir/shot.png";
    // The capture has to exist before the run to catch what it logs.
    Log::Capture capture;
    EXPECT_EQ(RunOffscreen(engine, options), 1);
    EXPECT_TRUE(capture.Contains("/nonexistent-dir/shot.png"));
}

TEST(WindowDriverTest, WithoutADisplayExitsWithAHint) {
    const char* display = std::getenv("DISPLAY");
    // The value is copied because changing the environment may invalidate the pointer from getenv;
    // after that display tells just whether the variable was set.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Engine engine;
    Log::Capture capture;
    EXPECT_EQ(RunWindowed(engine, RunOptions{}), 1);
    EXPECT_TRUE(capture.Contains("--headless"));
    EXPECT_TRUE(capture.Contains("--screenshot"));
    // The environment belongs to the whole process, and the next test reads DISPLAY to decide
    // whether it can run.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

// Needs an X server (CI runs it under xvfb-run); skipped, saying so, where there is none.
TEST(WindowDriverTest, RunsTheAskedNumberOfFramesInAWindow) {
    const char* display = std::getenv("DISPLAY");
    // A variable that is set but empty names no display, so it counts as missing.
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to cover this";
    Engine engine;
    BuildScene(engine);
    RunOptions options;
    options.frames = 20;
    EXPECT_EQ(RunWindowed(engine, options), 0);
    EXPECT_EQ(engine.clock().frameCount(), 20u);
    // The box slid for the real time those frames took (paced near 90 a second).
    GameObject* box = engine.world().Find("Box");
    ASSERT_NE(box, nullptr);
    // Real time varies from run to run, so no exact place is expected: 20 frames near 90 a second
    // would bring the box to about -0.78.
    EXPECT_GT(box->transform().position().x, -1.0f);
}

}  // namespace
}  // namespace engine::test
