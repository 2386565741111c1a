#pragma once
// What every mini-game's busiest-frame bench sets up and measures.
//
// MiniGameBench: the engine of one case, headless or drawing each frame offscreen at 540x960
// (EGL surfaceless, glFinish every frame), over a fresh preference folder, booted as
// BootMiniGameBench boots it. FrameMeter: times the measured frames, the CPU time they take in
// every thread of the process (the driver's raster threads too: the work done, which a loaded
// machine disturbs far less than the wall time), and counts their heap allocations.
// SD_BENCH_PNG=FILE writes the last measured frame of a drawing case as a PNG.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/core/alloc_counter.h"
#include "bench/support/minigame_boot.h"
#include "common/humanoid_setup.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace bench {

inline constexpr int kBenchWidth = 540;
inline constexpr int kBenchHeight = 960;

// The offscreen picture of a drawing case: the allocator tuned as the drivers tune it, the EGL
// surfaceless context and the humanoids' visuals. nullptr, and the case skipped, without EGL.
inline std::unique_ptr<engine::OffscreenContext> OpenOffscreen(benchmark::State& state) {
    engine::TuneAllocatorForRendering();
    auto context = std::make_unique<engine::OffscreenContext>(kBenchWidth, kBenchHeight);
    if (!context->ok()) {
        state.SkipWithError(("EGL surfaceless unavailable: " + context->error()).c_str());
        return nullptr;
    }
    game::InstallHumanoidVisuals();
    return context;
}

// A renderer drawing the engine's frames into the offscreen picture.
inline engine::Renderer& AttachRenderer(engine::Engine& engine, engine::OffscreenContext& context) {
    return engine.Emplace<engine::Renderer>(
        engine,
        engine::RenderTarget{
            context.framebuffer(), kBenchWidth, kBenchHeight, {0, 0, kBenchWidth, kBenchHeight}});
}

class MiniGameBench {
  public:
    // `folder` names the preference folder under the temp folder (emptied first). ok() is
    // false, and the case skipped, when the context or the store cannot be had.
    MiniGameBench(benchmark::State& state, bool rendered, std::string_view folder, double frame,
                  BootOptions options = {}) {
        engine::Screen::Set(kBenchWidth, kBenchHeight);
        if (rendered) {
            context_ = OpenOffscreen(state);
            if (!context_) return;
        }
        const auto dir = std::filesystem::temp_directory_path() / std::string(folder);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine_ = std::make_unique<engine::Engine>();
        if (context_) AttachRenderer(*engine_, *context_);
        auto store = engine::PreferenceStore::Open(dir);
        if (!store) {
            state.SkipWithError("no preference store");
            return;
        }
        BootMiniGameBench(*engine_, std::move(*store), frame, options);
        ok_ = true;
    }
    ~MiniGameBench() {
        if (ok_) engine_->SendApplicationQuit();
    }
    MiniGameBench(const MiniGameBench&) = delete;
    MiniGameBench& operator=(const MiniGameBench&) = delete;

    bool ok() const { return ok_; }
    engine::Engine& engine() { return *engine_; }
    // The offscreen picture; nullptr in a headless case.
    engine::OffscreenContext* context() { return context_.get(); }

  private:
    std::unique_ptr<engine::OffscreenContext> context_;  // outlives the engine's renderer
    std::unique_ptr<engine::Engine> engine_;
    bool ok_ = false;
};

class FrameMeter {
  public:
    FrameMeter() {
        micros_.reserve(kKept);
        allocations_.reserve(kKept);
    }

    // One measured frame: the engine's frame and, when drawing, the wait for the GPU. Returns
    // the heap allocations made in it.
    std::uint64_t Frame(engine::Engine& engine, engine::OffscreenContext* context, double frame) {
        const std::uint64_t before = AllocationCount();
        const double cpuStart = ProcessCpuMicros();
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(frame);
        if (context != nullptr) context->Finish();
        context_ = context;
        const auto end = std::chrono::steady_clock::now();
        cpuTotal_ += ProcessCpuMicros() - cpuStart;
        if (const auto* renderer = engine.Get<engine::Renderer>()) {
            trianglesTotal_ += static_cast<std::uint64_t>(renderer->stats().triangles);
        }
        const std::uint64_t made = AllocationCount() - before;
        ++frames_;
        allocationsTotal_ += made;
        if (micros_.size() < kKept) {
            micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            allocations_.push_back(made);
        }
        return made;
    }

    // The frame time below which `percent` of the kept frames fall, in microseconds.
    double MicrosAt(int percent) {
        if (micros_.empty()) return 0.0;
        std::sort(micros_.begin(), micros_.end());
        return micros_[micros_.size() * static_cast<std::size_t>(percent) / 100];
    }
    // The heap allocations per measured frame.
    double AllocationsPerFrame() const {
        return frames_ == 0 ? 0.0
                            : static_cast<double>(allocationsTotal_) / static_cast<double>(frames_);
    }
    // The share of the kept frames that allocated nothing, in percent.
    double QuietFramesPercent() const {
        if (allocations_.empty()) return 0.0;
        const auto quiet = std::count(allocations_.begin(), allocations_.end(), 0u);
        return 100.0 * static_cast<double>(quiet) / static_cast<double>(allocations_.size());
    }

    // The figures every mini-game bench prints: "median_us_per_frame", "cpu_us_per_frame" (all
    // threads), "allocs_per_frame" and, when drawing, "triangles_per_frame".
    void Report(benchmark::State& state) {
        state.counters["median_us_per_frame"] = MicrosAt(50);
        state.counters["cpu_us_per_frame"] =
            frames_ == 0 ? 0.0 : cpuTotal_ / static_cast<double>(frames_);
        if (trianglesTotal_ > 0) {
            state.counters["triangles_per_frame"] =
                static_cast<double>(trianglesTotal_) / static_cast<double>(frames_);
        }
        state.counters["allocs_per_frame"] = AllocationsPerFrame();
        // SD_BENCH_PNG=FILE keeps the last measured frame as a picture, to see what was timed.
        if (const char* png = std::getenv("SD_BENCH_PNG"); png != nullptr && context_ != nullptr) {
            context_->WritePng(png);
        }
    }

  private:
    static double ProcessCpuMicros() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
    }

    static constexpr std::size_t kKept = 1 << 20;  // frames whose time and allocations are kept
    std::vector<double> micros_;
    std::vector<std::uint64_t> allocations_;
    std::uint64_t frames_ = 0;
    std::uint64_t allocationsTotal_ = 0;
    double cpuTotal_ = 0.0;
    const engine::OffscreenContext* context_ = nullptr;  // of the last drawn frame
    std::uint64_t trianglesTotal_ = 0;
};

}  // namespace bench
