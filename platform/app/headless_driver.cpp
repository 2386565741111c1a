/*
 * Steps the engine in a plain loop without sleeping, until a limit or the game's quit request,
 * then sends the quit event. The smaller limit wins.
 */
#include <cmath>

#include "platform/app/run_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"

namespace engine {

int RunHeadless(Engine& engine, const RunOptions& options) {
    Screen::Set(options.width, options.height);
    std::int64_t frameLimit = -1;
    if (options.frames) frameLimit = *options.frames;
    if (options.seconds) {
        // The 1e-9 stops rounding error from adding a frame: 1 s at 1/90 s stays 90 frames.
        const auto bySeconds =
            static_cast<std::int64_t>(std::ceil(*options.seconds / options.frameStep - 1e-9));
        frameLimit = frameLimit < 0 ? bySeconds : std::min(frameLimit, bySeconds);
    }
    if (frameLimit < 0) {
        Log::Info("Running headless until the game quits (--frames or --seconds stop earlier)");
    }
    for (std::int64_t frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        engine.Frame(options.frameStepOf ? options.frameStepOf(frame) : options.frameStep);
        if (engine.QuitRequested()) break;
    }
    engine.SendApplicationQuit();
    return 0;
}

}  // namespace engine
