#pragma once
// A small built-in scene the drivers can always run: a few objects that move and count.

#include "platform/core/engine.h"

namespace app {

inline constexpr const char* kSandboxScene = "Sandbox";
void RegisterSandboxScene(engine::Engine& engine);

}  // namespace app
