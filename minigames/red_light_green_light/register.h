#pragma once
// Registers the Red Light Green Light scenes: "RedLightGreenLight_reskin" and
// "RedLightGreenLight" (the same game), and its figures and camera rig on the home screen.

namespace engine {
class Engine;
}

namespace game {

struct RlglSettings;

void RegisterRedLightGreenLight(engine::Engine& engine);
// The scenes built from now on use these numbers (the defaults until this is called).
void SetRedLightGreenLightSettings(const RlglSettings& settings);
// The scenes built from now on get the autopilot (the --autoplay switch).
void SetRedLightAutoplay(bool on);

}  // namespace game
