// The offscreen driver: no window system at all (EGL surfaceless + a framebuffer object). Runs
// the game at the fixed frame step up to the screenshot time, renders that last frame and
// writes it as a PNG.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/app/run_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace engine {

int RunOffscreen(Engine& engine, const RunOptions& options) {
    if (options.screenshotPath.empty()) {
        Log::Error("offscreen: no screenshot path given (--screenshot <file.png>)");
        return 1;
    }
    const int width = options.width > 0 ? options.width : 540;
    const int height = options.height > 0 ? options.height : 960;
    TuneAllocatorForRendering();
    Screen::Set(width, height);
    OffscreenContext context(width, height);
    if (!context.ok()) {
        Log::Error(
            "offscreen: cannot render without a window: {}. Use --headless for a run "
            "without graphics.",
            context.error());
        return 1;
    }
    Renderer* renderer = engine.Get<Renderer>();
    if (!renderer) renderer = &engine.Emplace<Renderer>(engine);
    renderer->SetTarget(
        {context.framebuffer(), width, height, {0, 0, float(width), float(height)}});
    if (!renderer->PrepareGpu()) {
        Log::Error("offscreen: the renderer could not start on {}", context.rendererName());
        return 1;
    }

    const double step = options.frameStep > 0.0 ? options.frameStep : 1.0 / 90.0;
    // Frames up to the screenshot time (or, without one, to the end of the run that
    // --frames / --seconds ask for); the last one is the picture. Limits cut it short.
    const auto framesFor = [step](double seconds) {
        return static_cast<std::int64_t>(std::ceil(seconds / step - 1e-6));
    };
    std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    if (options.frames) limit = std::min(limit, *options.frames);
    if (options.seconds) limit = std::min(limit, framesFor(*options.seconds));
    std::int64_t frames = options.screenshotAt > 0.0 ? framesFor(options.screenshotAt) : limit;
    if (frames == std::numeric_limits<std::int64_t>::max()) frames = 1;
    frames = std::max<std::int64_t>(1, std::min(frames, limit));
    // Only the last frame is drawn: the earlier ones would be thrown away.
    renderer->SetEnabled(false);
    double played = 0.0;
    if (options.frameStepOf) {
        // Given steps: play them until the picture's time, then draw the next one.
        std::int64_t i = 0;
        for (; played + 1e-9 < options.screenshotAt && !engine.QuitRequested() && i < limit; ++i) {
            const double dt = options.frameStepOf(i);
            engine.Frame(dt);
            played += dt;
        }
        renderer->SetEnabled(true);
        const double dt = options.frameStepOf(i);
        engine.Frame(dt);
        played += dt;
        frames = i + 1;
    } else {
        for (std::int64_t i = 0; i + 1 < frames && !engine.QuitRequested(); ++i)
            engine.Frame(step);
        renderer->SetEnabled(true);
        engine.Frame(step);
        played = double(frames) * step;
    }
    context.Finish();
    const bool written = context.WritePng(options.screenshotPath);
    engine.SendApplicationQuit();
    if (!written) return 1;
    Log::Info("offscreen: wrote {} ({}x{}, {:.3f} s of game time)", options.screenshotPath, width,
              height, played);
    return 0;
}

}  // namespace engine
