/*
 * Ties two scene names to one builder. The setters write to function-local statics, and BuildScene
 * reads those each time it runs, so settings and autoplay have to be set before the scene is
 * built.
 */
#include "minigames/red_light_green_light/register.h"

#include "minigames/red_light_green_light/autopilot.h"
#include "minigames/red_light_green_light/home_parts.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "minigames/red_light_green_light/rlgl_scene.h"
#include "minigames/red_light_green_light/rlgl_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace game {
namespace {

// Built with its defaults on first use, then kept for the life of the program, so the settings
// carry over from one scene load to the next.
RlglSettings& Settings() {
    static RlglSettings settings;
    return settings;
}

bool& Autoplay() {
    static bool on = false;
    return on;
}

void BuildScene(engine::World& world) {
    const RlglSettings& s = Settings();
    RlglSceneParts parts = BuildRedLightGreenLightScene(world, s);
    // The pilot sits on the match's own object and needs its reference, so without a match none is
    // added.
    if (Autoplay() && parts.match != nullptr) {
        RlglAutopilot& pilot = parts.match->gameObject().AddComponent<RlglAutopilot>();
        pilot.match = engine::Ref<RedLightGreenLight>(parts.match);
        pilot.safety = s.autopilotSafety;
    }
}

}  // namespace

void RegisterRedLightGreenLight(engine::Engine& engine) {
    engine.scenes().Register("RedLightGreenLight_reskin", BuildScene);
    engine.scenes().Register("RedLightGreenLight", BuildScene);
    // The contestants and the camera rig of the home screen.
    RegisterRedLightHomeParts();
}

void SetRedLightGreenLightSettings(const RlglSettings& settings) {
    Settings() = settings;
}

void SetRedLightAutoplay(bool on) {
    Autoplay() = on;
}

}  // namespace game
