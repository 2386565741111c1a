/*
 * Hands out one shared future per clip name, guarded by a mutex held from lookup to insertion so
 * two callers cannot start the same synthesis.
 */
#include "platform/audio/clip_ahead.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/audio/synth.h"
#include "platform/core/background_task.h"

namespace engine {

ClipAhead GameClipAhead(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, ClipAhead, std::less<>> clips;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = clips.find(name); it != clips.end()) return it->second;
    // The name is copied, since the view's text may be gone before the worker runs.
    ClipAhead clip =
        RunInBackground([key = std::string(name)] { return MakeGameClip(key); }).share();
    clips.emplace(std::string(name), clip);
    return clip;
}

}  // namespace engine
