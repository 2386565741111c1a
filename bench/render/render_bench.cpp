// Offscreen frame time of a busy scene at 540x960: 500 boxes, 25 figures of 10 primitive parts
// and a full-screen overlay of 40 quads and 20 text labels. Each frame ends with glFinish so
// the figure is the whole GPU (llvmpipe) cost. Run with LP_NUM_THREADS=2 for CI-like figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace engine {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A null parent puts the part at the top level; otherwise position and scale are relative to the
// parent. The returned renderer lets callers set emission or keep the transform.
MeshRenderer& AddPart(World& world, Transform* parent, PrimitiveType type, Vec3 position,
                      Vec3 scale, Vec4 color) {
    GameObject& go = world.CreateObject("Part", parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale(scale);
    auto& mr = go.AddComponent<MeshRenderer>(Mesh::Primitive(type));
    mr.material().color = color;
    return mr;
}

// Hangs ten parts under one root, with all offsets relative to it, so the figure is placed by the
// root alone. Each part has its own renderer, so 25 figures add 250 of them.
void BuildFigure(World& world, Vec3 at, Vec4 shirt) {
    GameObject& root = world.CreateObject("Figure");
    root.transform().SetPosition(at);
    Transform* t = &root.transform();
    const Vec4 skin{0.9f, 0.75f, 0.6f, 1};
    const Vec4 pants{0.2f, 0.25f, 0.4f, 1};
    AddPart(world, t, PrimitiveType::Capsule, {0, 1.2f, 0}, {0.5f, 0.35f, 0.3f}, shirt);
    AddPart(world, t, PrimitiveType::Sphere, {0, 1.75f, 0}, {0.35f, 0.35f, 0.35f}, skin);
    AddPart(world, t, PrimitiveType::Capsule, {-0.35f, 1.2f, 0}, {0.12f, 0.3f, 0.12f}, shirt);
    AddPart(world, t, PrimitiveType::Capsule, {0.35f, 1.2f, 0}, {0.12f, 0.3f, 0.12f}, shirt);
    AddPart(world, t, PrimitiveType::Capsule, {-0.12f, 0.45f, 0}, {0.15f, 0.4f, 0.15f}, pants);
    AddPart(world, t, PrimitiveType::Capsule, {0.12f, 0.45f, 0}, {0.15f, 0.4f, 0.15f}, pants);
    AddPart(world, t, PrimitiveType::Sphere, {-0.35f, 0.85f, 0}, {0.1f, 0.1f, 0.1f}, skin);
    AddPart(world, t, PrimitiveType::Sphere, {0.35f, 0.85f, 0}, {0.1f, 0.1f, 0.1f}, skin);
    // Negative z is the side facing the camera, which stands at z = -22.
    auto& eyeL = AddPart(world, t, PrimitiveType::Sphere, {-0.07f, 1.8f, -0.16f},
                         {0.05f, 0.05f, 0.05f}, {0, 0, 0, 1});
    eyeL.material().emission = {1, 0.2f, 0.1f, 0};
    auto& eyeR = AddPart(world, t, PrimitiveType::Sphere, {0.07f, 1.8f, -0.16f},
                         {0.05f, 0.05f, 0.05f}, {0, 0, 0, 1});
    eyeR.material().emission = {1, 0.2f, 0.1f, 0};
}

// Parts of the scene, so the full figure can be broken down.
constexpr int kBoxes = 1;
// Each part is a separate bit, so they combine with | and are tested with &: 7 is the full scene,
// and 7 & kFigures gives 2, which is true.
constexpr int kFigures = 2;
constexpr int kOverlay = 4;

// Builds the scene from the bits in the argument, warms it up, then times frames by hand. Without
// a context the case is skipped with an error, and no engine is built.
void BM_OffscreenFrame(benchmark::State& state) {
    const auto parts = static_cast<int>(state.range(0));
    TuneAllocatorForRendering();  // as the drivers do
    Screen::Set(kWidth, kHeight);
    OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) {
        state.SkipWithError(("EGL surfaceless unavailable: " + context.error()).c_str());
        return;
    }
    {
        // The inner block destroys the engine, and the renderer with it, while the GL context they
        // draw with still exists.
        Engine engine;
        auto& renderer = engine.Emplace<Renderer>(
            engine, RenderTarget{context.framebuffer(), kWidth, kHeight, {0, 0, kWidth, kHeight}});
        World& world = engine.world();
        GameObject& cam = world.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        // From 14 up, a pitch of 32 degrees meets the ground about 22.4 ahead, so the camera at z
        // = -22 looks almost at the origin.
        cam.transform().SetPosition({0, 14, -22});
        cam.transform().SetEulerAngles({32, 0, 0});
        cam.AddComponent<Camera>();
        GameObject& sun = world.CreateObject("Sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<DirectionalLight>();
        // The ground is in every case, even the overlay alone, so the parts' figures don't add up
        // exactly to the full scene's.
        AddPart(world, nullptr, PrimitiveType::Plane, {0, 0, 0}, {4, 1, 4}, {0.5f, 0.6f, 0.4f, 1});

        // Borrowed from the world's objects; stays empty when the boxes are left out, which the
        // frame loop checks.
        std::vector<Transform*> boxes;
        for (int i = 0; i < (parts & kBoxes ? 500 : 0); ++i) {
            // Twenty rows of 25, spaced 1.4 apart: box 26 has x = 1 and z = 1 and stands at
            // (-15.6, 0.5, -2.6).
            const int x = i % 25, z = i / 25;
            auto& mr =
                AddPart(world, nullptr, PrimitiveType::Box,
                        {float(x) * 1.4f - 17.0f, 0.5f, float(z) * 1.4f - 4.0f}, {0.8f, 0.8f, 0.8f},
                        {0.3f + 0.02f * float(x), 0.4f, 0.3f + 0.03f * float(z), 1});
            boxes.push_back(&mr.transform());
        }
        // Five rows of five, 2 apart, from z = -12 to -4, on the camera's side of the boxes.
        // Figure 7 stands at x = 0, z = -10.
        for (int i = 0; i < (parts & kFigures ? 25 : 0); ++i) {
            BuildFigure(world, {float(i % 5) * 2.0f - 4.0f, 0, float(i / 5) * 2.0f - 12.0f},
                        {0.1f + 0.03f * float(i), 0.6f, 0.3f, 1});
        }
        // Made once up front, so building the strings doesn't count among the frames' allocations.
        // The painter holds a reference to them, so no frame may run once they are gone.
        std::vector<std::string> labels;
        for (int i = 0; i < 20; ++i)
            labels.push_back("Player " + std::to_string(456 - i));
        if (parts & kOverlay)
            renderer.AddOverlayPainter(0, [&labels](Draw2D& d) {
                // Five columns of 108 and eight rows of 120 cover 540x960 exactly. Each quad is
                // inset by 4 on every side, which leaves 100x112.
                for (int i = 0; i < 40; ++i) {
                    const float x = float(i % 5) * 108.0f, y = float(i / 5) * 120.0f;
                    d.Quad({x + 4, y + 4, 100, 112}, {0.1f, 0.1f, 0.1f, 0.35f});
                }
                TextStyle style;
                style.size = 22.0f;
                // Four columns of 135 span the width; the five rows start at y = 40 and are 190
                // apart, so the last begins at 800.
                for (int i = 0; i < 20; ++i) {
                    d.Text(labels[static_cast<std::size_t>(i)],
                           {float(i % 4) * 135.0f, float(i / 4) * 190.0f + 40.0f, 135, 40}, style);
                }
            });

        std::vector<double> frameMs;
        // Room for more than the 200 iterations, so storing a time never adds an allocation to the
        // count.
        frameMs.reserve(256);
        const double step = 1.0 / 90.0;
        // Warm up: uploads, atlas, buffers.
        for (int i = 0; i < 5; ++i) {
            engine.Frame(step);
            context.Finish();
        }
        int frame = 0;
        // Read after the warm-up, so first-time uploads and buffer growth stay out of the steady
        // figure.
        const std::uint64_t allocationsBefore = bench::AllocationCount();
        double submitMs = 0.0;  // engine.Frame until glFinish: game, culling and GL submission
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            // Turns 100 boxes per frame, starting 7 further on each time, so transforms keep
            // changing across the whole field. In frame 70 the run starts at box 490 and wraps
            // round to end at 89.
            for (int i = 0; i < 100; ++i) {
                if (!boxes.empty())
                    boxes[static_cast<std::size_t>((frame * 7 + i) % 500)]->Rotate({0, 3, 0});
            }
            engine.Frame(step);
            const auto submitted = std::chrono::steady_clock::now();
            // Blocks until the drawing is complete. Without it the second reading would miss work
            // still queued, and the total would be little more than the submit time.
            context.Finish();
            submitMs += std::chrono::duration<double, std::milli>(submitted - start).count();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            frameMs.push_back(ms);
            // Manual time is given in seconds. It is the same measurement that goes into the
            // median, so both figures cover rotation, frame and finish.
            state.SetIterationTime(ms / 1000.0);
            ++frame;
        }
        // The max keeps the division valid when no iteration ran.
        const double allocationsPerFrame =
            double(bench::AllocationCount() - allocationsBefore) / double(std::max(1, frame));
        std::sort(frameMs.begin(), frameMs.end());
        // With 200 sorted times this is entry 100, the upper of the two middle ones.
        const double median = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
        state.counters["median_ms"] = median;
        // Read once after the loop, so these counts are not averages over the frames.
        state.counters["draw_calls"] = renderer.stats().drawCalls;
        state.counters["instances"] = renderer.stats().meshInstances;
        state.counters["allocs_per_frame"] = allocationsPerFrame;
        state.counters["submit_ms"] = submitMs / double(std::max(1, frame));
        std::printf("offscreen 540x960 [%s%s%s]: median %.2f ms/frame over %zu frames (%s)\n",
                    parts & kBoxes ? "500 boxes " : "", parts & kFigures ? "25 figures " : "",
                    parts & kOverlay ? "overlay" : "", median, frameMs.size(),
                    context.rendererName().c_str());
    }
}
// The full scene (the 11.1 ms target), then its parts alone.
BENCHMARK(BM_OffscreenFrame)
    ->Arg(kBoxes | kFigures | kOverlay)
    ->Arg(kBoxes)
    ->Arg(kFigures)
    ->Arg(kOverlay)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
