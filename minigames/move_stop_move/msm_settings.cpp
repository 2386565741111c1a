/*
 * Produces a scene's settings in layers: the struct's own defaults, then changes picked by the
 * scene's name, then the values of its settings file.
 */
#include "minigames/move_stop_move/msm_settings.h"

#include "shell/kit/scene_settings.h"

namespace game {

MsmSettings MsmDefaultsFor(std::string_view sceneName) {
    MsmSettings s;
    // Matches a case-sensitive part of the name, so a suffix such as "_ios" after it changes
    // nothing.
    const bool dark = sceneName.find("_dark") != std::string_view::npos;
    const bool final = sceneName.find("_End") != std::string_view::npos;
    if (dark) {
        // The later-season arena: melee swings at night.
        s.modeId = 1;
        s.dark = true;
        s.groundColor = {0.16f, 0.18f, 0.3f, 1};
        s.tileColor = {0.2f, 0.23f, 0.38f, 1};
        s.wallColor = {0.55f, 0.25f, 0.7f, 1};
        s.obstacleColor = {0.12f, 0.55f, 0.6f, 1};
        s.skyColor = {0.05f, 0.06f, 0.14f, 1};
        s.ringColor = {0.5f, 1.0f, 0.9f, 0.7f};
        s.lightIntensity = 0.75f;
        s.playerRange = 3.6f;
        s.autopilotKeepAway = 5.0f;
    }
    // Not an else: a name with both parts would keep modeId 1 and the dark sky but take these four
    // colours.
    if (final) {
        // The final: a wider arena, 19 enemies and no clock.
        s.isFinalGame = true;
        s.maxTime = 0;
        s.wallColor = {0.9f, 0.3f, 0.35f, 1};
        s.groundColor = {0.95f, 0.85f, 0.6f, 1};
        s.tileColor = {0.9f, 0.78f, 0.5f, 1};
        s.obstacleColor = {0.45f, 0.35f, 0.8f, 1};
    }
    return s;
}

MsmSettings LoadMsmSettings(std::string_view sceneName) {
    MsmSettings s = MsmDefaultsFor(sceneName);
    // Without a file the defaults for the name are returned as they are.
    if (std::optional<nlohmann::json> file = ReadSceneSettingsFile(sceneName)) {
        ApplySceneSettings(*file, sceneName, s);
    }
    return s;
}

}  // namespace game
