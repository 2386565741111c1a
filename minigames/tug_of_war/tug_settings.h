#pragma once
// The numbers of the tug-of-war scene: the two raised platforms and the pit between them, the
// rope assembly and the teams on it, the stagings of the end, the guillotine, the camera's
// stops, the gauge and its band, the colours and the autopilot's habits. Defaults are in code;
// the scene's file in assets/scenes/ overrides them (shell/kit/scene_settings.h).

#include "platform/core/math.h"

namespace game {

struct TugSettings {
    // --- ground (z runs from the player's side to the enemy's)
    float platformTop = 14.0f;  // both platforms' top; the pit floor is at y = 0
    float platformWidth = 12.0f;
    float pitNear = 12.0f;  // the player's platform ends here...
    float pitFar = 23.0f;   // ...and the enemy's begins here
    float platformLength = 34.0f;

    // --- the assembly (rope, flag and both teams) and its limits
    float startDistZ = 17.5f;
    float winDistZ = 10.0f;
    float loseDistZ = 25.0f;
    int teamSize = 5;
    float frontOffset = 7.0f;  // the front members stand this far either side of the flag
    float memberSpacing = 1.6f;
    float ropeHeight = 1.05f;  // above the platform, at the pullers' hands
    float groundCheckRadius = 0.65f;
    int playerIndex = 4;  // the player's place in the team, 0 at the front

    // --- the end: the guillotine over the pit's middle, the hanging losers beside it
    float guillotineZ = 17.5f;
    float bladeRestHeight = 6.6f;  // above the rope
    float bladeDrop = 6.0f;
    float bladeDuration = 0.5f;
    float bladeDelay = 1.0f;
    float hangFirstGap = 1.3f;  // from the cut to the first hanging figure
    float hangSpacing = 1.0f;
    float hangDepth = 2.05f;  // the hanging figures' feet below the rope

    // --- the camera's stops (positions in world units, Euler angles in degrees)
    engine::Vec3 cameraFirstPos{0.0f, 52.0f, -26.0f};
    engine::Vec3 cameraFirstRot{48.0f, 0.0f, 0.0f};
    engine::Vec3 startGamePos{-7.0f, 33.0f, -4.0f};
    engine::Vec3 startGameRot{45.0f, 25.0f, 0.0f};
    engine::Vec3 loseGamePos{-5.0f, 20.0f, 14.0f};
    engine::Vec3 loseGameRot{55.0f, 65.0f, 0.0f};
    engine::Vec3 winGamePosStart{0.85f, 33.0f, 5.0f};
    engine::Vec3 winGamePosEnd{0.85f, 28.0f, 10.0f};
    engine::Vec3 winGameRot{45.0f, 180.0f, 0.0f};
    float movingEndDuration = 1.0f;
    float movingStartDuration = 4.0f;
    float winCameraDelay = 2.5f;
    float cameraFieldOfView = 50.0f;

    // --- the gauge, in reference pixels of the 1080x1920 screen
    float maxTop = 460.0f;  // half the gauge's height
    float mean = 75.0f;
    float minTop = -310.0f;
    float gaugeWidth = 120.0f;
    float gaugeSideMargin = 120.0f;  // from the screen's left edge to the gauge's centre
    float gaugeCentreY = -240.0f;
    float firstBandTop = 250.0f;  // the scene's band, before the first move
    float firstBandBot = -50.0f;
    engine::Vec4 safeColor{0.04f, 0.5f, 0.18f, 1};
    engine::Vec4 unSafeColor{0.92f, 0.16f, 0.16f, 1};
    engine::Vec4 bandColor{0.45f, 1.0f, 0.5f, 0.9f};

    // --- colours of the set
    engine::Vec4 platformColor{0.86f, 0.8f, 0.7f, 1};
    engine::Vec4 platformSideColor{0.62f, 0.55f, 0.48f, 1};
    engine::Vec4 pitColor{0.18f, 0.14f, 0.16f, 1};
    engine::Vec4 ropeColor{0.78f, 0.6f, 0.32f, 1};
    engine::Vec4 flagColor{0.95f, 0.15f, 0.2f, 1};
    engine::Vec4 myBand{0.1f, 0.75f, 0.95f, 1};  // the teams' headbands
    engine::Vec4 enemyBand{0.95f, 0.12f, 0.15f, 1};
    engine::Vec4 skyColor{0.5f, 0.72f, 0.92f, 1};

    // --- autopilot: fastest tapping and its jitter, and how far inside the band it aims
    float autopilotMinTapGap = 0.13f;
    float autopilotTapJitter = 0.04f;
    float autopilotMargin = 6.0f;
    float autopilotLean = 1.0f;  // inside the band, towards the gauge's middle (0..1)
    // careless player: taps per second on average, each at a random moment
    float carelessTapRate = 8.0f;

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("platformTop", platformTop);
        v("platformWidth", platformWidth);
        v("pitNear", pitNear);
        v("pitFar", pitFar);
        v("platformLength", platformLength);
        v("startDistZ", startDistZ);
        v("winDistZ", winDistZ);
        v("loseDistZ", loseDistZ);
        v("teamSize", teamSize);
        v("frontOffset", frontOffset);
        v("memberSpacing", memberSpacing);
        v("ropeHeight", ropeHeight);
        v("groundCheckRadius", groundCheckRadius);
        v("playerIndex", playerIndex);
        v("guillotineZ", guillotineZ);
        v("bladeRestHeight", bladeRestHeight);
        v("bladeDrop", bladeDrop);
        v("bladeDuration", bladeDuration);
        v("bladeDelay", bladeDelay);
        v("hangFirstGap", hangFirstGap);
        v("hangSpacing", hangSpacing);
        v("hangDepth", hangDepth);
        v("cameraFirstPos", cameraFirstPos);
        v("cameraFirstRot", cameraFirstRot);
        v("startGamePos", startGamePos);
        v("startGameRot", startGameRot);
        v("loseGamePos", loseGamePos);
        v("loseGameRot", loseGameRot);
        v("winGamePosStart", winGamePosStart);
        v("winGamePosEnd", winGamePosEnd);
        v("winGameRot", winGameRot);
        v("movingEndDuration", movingEndDuration);
        v("movingStartDuration", movingStartDuration);
        v("winCameraDelay", winCameraDelay);
        v("cameraFieldOfView", cameraFieldOfView);
        v("maxTop", maxTop);
        v("mean", mean);
        v("minTop", minTop);
        v("gaugeWidth", gaugeWidth);
        v("gaugeSideMargin", gaugeSideMargin);
        v("gaugeCentreY", gaugeCentreY);
        v("firstBandTop", firstBandTop);
        v("firstBandBot", firstBandBot);
        v("safeColor", safeColor);
        v("unSafeColor", unSafeColor);
        v("bandColor", bandColor);
        v("platformColor", platformColor);
        v("platformSideColor", platformSideColor);
        v("pitColor", pitColor);
        v("ropeColor", ropeColor);
        v("flagColor", flagColor);
        v("myBand", myBand);
        v("enemyBand", enemyBand);
        v("skyColor", skyColor);
        v("autopilotMinTapGap", autopilotMinTapGap);
        v("autopilotTapJitter", autopilotTapJitter);
        v("autopilotMargin", autopilotMargin);
        v("autopilotLean", autopilotLean);
        v("carelessTapRate", carelessTapRate);
    }
};

}  // namespace game
