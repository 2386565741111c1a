#pragma once
// The OpenAL output: one AL source per channel, one AL buffer per clip (uploaded on first
// play, kept until the clip is freed).

#include <memory>
#include <string_view>

#include "platform/audio/audio_output.h"

namespace engine {

// Opens `deviceName` (empty: the system default). Logs why and returns nullptr when there is
// no device to open, so the caller can fall back to the null output.
std::unique_ptr<AudioOutput> OpenOpenAlOutput(std::string_view deviceName);

}  // namespace engine
