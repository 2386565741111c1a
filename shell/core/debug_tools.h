#pragma once
// The developer's tools inside the game (the settings popup's "Save last game replay"). They are
// on in builds configured with SD_DEBUG_TOOLS=ON (the dev preset) and off in others (release,
// the package); the environment variable SD_DEBUG_TOOLS=1 or 0 overrides the build's choice for
// one run, which is how the release test suite reaches them.

#include <functional>
#include <string>

namespace game::debug_tools {

// True when this run shows the debug tools.
bool Enabled();
// Overrides the build's and the environment's choice (tests).
void SetEnabled(bool on);

struct Outcome {
    bool ok = false;
    std::string message;  // shown to the developer as it stands
};

// Saves the last finished level's recording into the data folder. The executable sets it when it
// keeps a recording of the run; an empty function takes it away.
using ReplaySaver = std::function<Outcome()>;
void SetReplaySaver(ReplaySaver saver);
// Runs the saver; without one, a clear failure.
Outcome SaveLastReplay();

}  // namespace game::debug_tools
