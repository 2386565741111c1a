#pragma once
// Puts every engine layer's run-long service into a fresh engine, in the order the frame needs
// them: input first, then sound, the platform services, navigation, tweens and animation.

#include "platform/app/run_options.h"
#include "platform/core/engine.h"

namespace app {

void InstallSubsystems(engine::Engine& engine, const engine::RunOptions& options);

}  // namespace app
