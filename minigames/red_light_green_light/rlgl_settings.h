#pragma once
// The numbers of the Red Light Green Light scene: the track, the doll, the cone, the
// contestants' bodies, the guards and the camera. Defaults are in code; the scene's file in
// assets/scenes/ overrides them (shell/kit/scene_settings.h).

#include <vector>

#include "platform/core/math.h"

namespace game {

struct RlglSettings {
    // --- track (z forward, toward the doll)
    float trackWidth = 34.0f;
    float trackNear = -135.0f;  // ground from here...
    float trackFar = 105.0f;    // ...to here
    float startZ = -111.0f;     // the row of contestants; the start area ends at z = -105
    float startAreaZ = -105.0f;
    float startSpreadX = 26.0f;   // width of the starting row
    float startRowDepth = 2.5f;   // two rows, this far apart
    float botStartJitter = 4.0f;  // bots step forward by up to this much at set-up
    float botStartPauseMax = 0.35f;

    // --- dummies: the places they may stand on, and how many there are
    std::vector<engine::Vec3> dummyPlaces{
        {-6.0f, 0, -60.0f}, {5.0f, 0, -25.0f}, {-3.0f, 0, 10.0f}, {9.0f, 0, 35.0f}};
    int dummyCount = 2;

    // --- doll
    float dollZ = 80.0f;
    float dollScale = 1.5f;  // 1 = a ten-unit figure
    float headTurnSeconds = 0.4f;
    // --- vision cone (under the head, at the contestants' chest height)
    float coneHeight = 1.1f;
    float coneLength = 200.0f;
    float coneAngleOfView = 30.0f;  // degrees each side of forward
    int conePrecision = 48;         // segments of the red zone's sweep
    float coneStartDistance = 2.0f;
    float redZoneY = 0.03f;
    engine::Vec4 redZoneColor{0.95f, 0.08f, 0.1f, 0.3f};

    // --- contestants' bodies
    float bodyMass = 1.0f;
    float bodyDrag = 6.0f;
    float releasedBrake = 14.0f;  // 1/s: a released player is under 2 units/s about 0.15 s later
    float bodyRadius = 0.32f;
    float bodyHeight = 1.8f;

    // --- outlines: palette index for "seen by the cone" and for "caught"
    int outlineSeen = 2;    // yellow
    int outlineCaught = 0;  // red

    // --- guards: in a row on each side of the finish
    int guardsPerSide = 3;
    float guardX = 15.0f;
    float guardZ0 = 63.0f;
    float guardSpacing = 5.0f;

    // --- camera, behind the player
    engine::Vec3 cameraOffset{0.0f, 6.5f, -10.0f};
    float cameraLookAhead = 22.0f;
    float cameraFieldOfView = 60.0f;

    // --- autopilot: let go this long before the doll turns
    float autopilotSafety = 0.3f;

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("trackWidth", trackWidth);
        v("trackNear", trackNear);
        v("trackFar", trackFar);
        v("startZ", startZ);
        v("startAreaZ", startAreaZ);
        v("startSpreadX", startSpreadX);
        v("startRowDepth", startRowDepth);
        v("botStartJitter", botStartJitter);
        v("botStartPauseMax", botStartPauseMax);
        v("dummyPlaces", dummyPlaces);
        v("dummyCount", dummyCount);
        v("dollZ", dollZ);
        v("dollScale", dollScale);
        v("headTurnSeconds", headTurnSeconds);
        v("coneHeight", coneHeight);
        v("coneLength", coneLength);
        v("coneAngleOfView", coneAngleOfView);
        v("conePrecision", conePrecision);
        v("coneStartDistance", coneStartDistance);
        v("redZoneY", redZoneY);
        v("redZoneColor", redZoneColor);
        v("bodyMass", bodyMass);
        v("bodyDrag", bodyDrag);
        v("releasedBrake", releasedBrake);
        v("bodyRadius", bodyRadius);
        v("bodyHeight", bodyHeight);
        v("outlineSeen", outlineSeen);
        v("outlineCaught", outlineCaught);
        v("guardsPerSide", guardsPerSide);
        v("guardX", guardX);
        v("guardZ0", guardZ0);
        v("guardSpacing", guardSpacing);
        v("cameraOffset", cameraOffset);
        v("cameraLookAhead", cameraLookAhead);
        v("cameraFieldOfView", cameraFieldOfView);
        v("autopilotSafety", autopilotSafety);
    }
};

}  // namespace game
