#pragma once
// Catalogue clips rendered ahead on worker threads. The start-up asks early for what the first
// screen plays (the music takes tens of milliseconds to synthesise); whoever plays it later
// takes the clip without waiting, or waits only for what is left of the synthesis. A clip is
// rendered once per process and shared: clips never change once made.

#include <future>
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace engine {

using ClipAhead = std::shared_future<std::shared_ptr<const AudioClip>>;

// The clip `name` of the game's catalogue (see MakeGameClip), rendering on a worker thread if
// no one asked for it before. The result is null for a name the catalogue lacks (logged).
ClipAhead GameClipAhead(std::string_view name);

}  // namespace engine
