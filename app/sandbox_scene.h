#pragma once
// A small built-in scene for looking at the engine: a lit floor with boxes, a running figure
// and one that falls as a ragdoll.

#include "platform/core/engine.h"

namespace app {

inline constexpr const char* kSandboxScene = "Sandbox";
void RegisterSandboxScene(engine::Engine& engine);

}  // namespace app
