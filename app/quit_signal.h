#pragma once
// SIGTERM and SIGINT (the session closing the game, Ctrl-C in a terminal) end the run as the
// window's close button does: after the frame in progress, with the last save and the end of a
// recording written. A second signal of the same kind ends the process at once.

#include "platform/core/engine.h"

namespace app {

void QuitOnSignal(engine::Engine& engine);

}  // namespace app
