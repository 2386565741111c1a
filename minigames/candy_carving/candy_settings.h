#pragma once
// The numbers of the candy-carving scene: the candy and its cut, its colours, the timings of
// the controller, the falling pieces, the box, the table, the camera, the figures and the two
// scripted players. Defaults are in code; the scene's file in assets/scenes/ overrides them
// (shell/kit/scene_settings.h).

#include "platform/core/math.h"

namespace game {

struct CandySettings {
    // --- the candy and how it is cut
    float candyRadius = 2.3f;
    float candyThickness = 0.16f;
    float shapeScale = 0.64f;
    float outlineHalfWidth = 0.08f;
    float grooveDepth = 0.05f;
    float seam = 0.024f;
    int outlinePiecesFirstSeason = 24;  // the first three candies
    int outlinePiecesLater = 32;        // the last three
    int wasteSectors = 12;
    int wasteRings = 2;
    int crackTextureSize = 512;
    engine::Vec4 candyColor{0.97f, 0.72f, 0.32f, 1};
    engine::Vec4 grooveColor{0.70f, 0.42f, 0.14f, 1};
    engine::Vec4 insideColor{0.99f, 0.80f, 0.42f, 1};
    float wallShade = 0.78f;  // side walls are this much darker than tops

    // --- the controller
    float startDelay = 1.5f;      // taps count from this long after the start
    float warningSeconds = 0.5f;  // the miss warning shows this long
    float winDelay = 1.0f;        // the win is reported this long after the last outline piece
    float reviveDelay = 0.6f;     // the revive popup opens this long after the candy breaks
    int vibrationMs = 20;

    // --- pieces breaking off: a pop up and away, a spin, then gone
    float popUpSpeed = 2.4f;
    float popOutSpeed = 2.0f;
    float popSpin = 260.0f;  // degrees per second
    float fallenLifetime = 2.5f;

    // --- the box (a round tin) and its lid
    float boxShutSeconds = 0.35f;  // the lid stays shut this long
    float boxOpenSeconds = 0.8f;
    float lidOpenDegrees = 70.0f;
    engine::Vec3 lidAway{7.0f, 2.5f, 0.5f};  // where the opened lid ends, from its hinge
    engine::Vec4 tinColor{0.80f, 0.12f, 0.22f, 1};
    engine::Vec4 tinInsideColor{0.96f, 0.92f, 0.84f, 1};
    engine::Vec4 lidColor{0.86f, 0.16f, 0.28f, 1};
    float tinGap = 0.06f;  // between the candy's rim and the tin's wall
    float tinWallThickness = 0.16f;
    float tinWallRise = 0.16f;  // above the candy's top
    float shapeLift = 0.3f;     // the freed shape rises this much out of the tin

    // --- the room
    engine::Vec4 tableColor{0.55f, 0.36f, 0.22f, 1};
    engine::Vec3 tableSize{9.0f, 1.0f, 8.4f};  // its top is just under the tin
    float tableCentreZ = -0.9f;
    float tableLegLength = 3.4f;
    engine::Vec3 neighbourTableSize{4.0f, 1.0f, 2.6f};
    engine::Vec4 floorColor{0.36f, 0.62f, 0.66f, 1};
    engine::Vec4 skyColor{0.20f, 0.42f, 0.50f, 1};
    engine::Vec4 wallColor{0.94f, 0.62f, 0.68f, 1};
    engine::Vec4 wallStripeColor{0.98f, 0.9f, 0.55f, 1};
    float backWallZ = 10.5f;

    // --- the camera, looking down at the candy from the player's side of the table
    engine::Vec3 cameraPosition{0.0f, 10.2f, -5.2f};
    engine::Vec3 cameraTarget{0.0f, 0.0f, 0.75f};
    float cameraFieldOfView = 50.0f;
    engine::Vec3 cameraIntroFrom{0.0f, 13.5f, -6.6f};  // it settles from here as the box opens
    float cameraIntroSeconds = 1.1f;

    // --- the figures: the player across the table, and two neighbours at their own tables
    engine::Vec3 playerPosition{0.0f, -3.3f, 4.1f};
    float figureScale = 2.6f;
    engine::Vec3 neighbourOffset{3.7f, -3.5f, 5.0f};  // mirrored for the second one

    // --- the needle that shows each tap
    float needleHover = 0.8f;
    float needlePokeSeconds = 0.14f;
    float needleGlide = 18.0f;

    // --- the scripted players
    float autopilotTapGap = 0.2f;     // seconds between taps
    float autopilotJitter = 0.06f;    // added at random to each gap
    float autopilotReaction = 0.35f;  // after the box is open
    float autopilotAimError = 3.0f;   // pixels
    float carelessTapGap = 0.3f;
    float carelessReach = 0.1f;  // of the screen's width round the candy's middle

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("candyRadius", candyRadius);
        v("candyThickness", candyThickness);
        v("shapeScale", shapeScale);
        v("outlineHalfWidth", outlineHalfWidth);
        v("grooveDepth", grooveDepth);
        v("seam", seam);
        v("outlinePiecesFirstSeason", outlinePiecesFirstSeason);
        v("outlinePiecesLater", outlinePiecesLater);
        v("wasteSectors", wasteSectors);
        v("wasteRings", wasteRings);
        v("crackTextureSize", crackTextureSize);
        v("candyColor", candyColor);
        v("grooveColor", grooveColor);
        v("insideColor", insideColor);
        v("wallShade", wallShade);
        v("startDelay", startDelay);
        v("warningSeconds", warningSeconds);
        v("winDelay", winDelay);
        v("reviveDelay", reviveDelay);
        v("vibrationMs", vibrationMs);
        v("popUpSpeed", popUpSpeed);
        v("popOutSpeed", popOutSpeed);
        v("popSpin", popSpin);
        v("fallenLifetime", fallenLifetime);
        v("boxShutSeconds", boxShutSeconds);
        v("boxOpenSeconds", boxOpenSeconds);
        v("lidOpenDegrees", lidOpenDegrees);
        v("lidAway", lidAway);
        v("tinColor", tinColor);
        v("tinInsideColor", tinInsideColor);
        v("lidColor", lidColor);
        v("tinGap", tinGap);
        v("tinWallThickness", tinWallThickness);
        v("tinWallRise", tinWallRise);
        v("shapeLift", shapeLift);
        v("tableColor", tableColor);
        v("tableSize", tableSize);
        v("tableCentreZ", tableCentreZ);
        v("tableLegLength", tableLegLength);
        v("neighbourTableSize", neighbourTableSize);
        v("floorColor", floorColor);
        v("skyColor", skyColor);
        v("wallColor", wallColor);
        v("wallStripeColor", wallStripeColor);
        v("backWallZ", backWallZ);
        v("cameraPosition", cameraPosition);
        v("cameraTarget", cameraTarget);
        v("cameraFieldOfView", cameraFieldOfView);
        v("cameraIntroFrom", cameraIntroFrom);
        v("cameraIntroSeconds", cameraIntroSeconds);
        v("playerPosition", playerPosition);
        v("figureScale", figureScale);
        v("neighbourOffset", neighbourOffset);
        v("needleHover", needleHover);
        v("needlePokeSeconds", needlePokeSeconds);
        v("needleGlide", needleGlide);
        v("autopilotTapGap", autopilotTapGap);
        v("autopilotJitter", autopilotJitter);
        v("autopilotReaction", autopilotReaction);
        v("autopilotAimError", autopilotAimError);
        v("carelessTapGap", carelessTapGap);
        v("carelessReach", carelessReach);
    }
};

}  // namespace game
