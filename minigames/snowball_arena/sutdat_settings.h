#pragma once
// The numbers of the snowball arena scene: the match's pace and clock, the arena and its brick
// floor, the snowballs with their shadows and impact, the pools, the contestants, the camera,
// the colours and the autopilot's reading of the floor. Defaults are in code; the scene's file
// in assets/scenes/ overrides them (shell/kit/scene_settings.h).

#include "platform/core/math.h"

namespace game {

struct SutDatSettings {
    // --- pace (seconds; percent for seasonIncrease)
    int seasonIncrease = 10;
    float interval = 5.0f;  // pause between pairs of random snowballs
    float maxInterval = 3.0f;
    float intervalSpawnPl = 5.0f;  // period of the snowballs aimed at the player
    float maxIntervalSpawnPl = 3.5f;
    float intervalIncrease = 6.0f;  // how often the match speeds up
    float timeMove = 2.2f;          // how long a snowball takes to fall
    float maxTimeMove = 1.4f;
    int playTime = 30;

    // --- arena bounds on the ground plane
    float minX = -10.5f;
    float maxX = 10.5f;
    float minZ = -11.0f;
    float maxZ = 13.0f;

    // --- brick floor
    engine::Vec3 offsetHorizontal{1.72f, 0, 0};
    engine::Vec3 offsetVertical{0, 0, 1.5f};
    float oddRowShift = 0.872f;
    float floorY = -0.28f;         // the bricks' pivots
    float brickRadius = 0.99f;     // centre to corner of the hexagon (pointy along z)
    float brickThickness = 0.6f;   // the prism hangs this far below its top face
    float brickTopAbove = 0.33f;   // top face above the pivot: contestants stand at y >= 0
    float neighbourRadius = 1.5f;  // the sphere each brick finds its neighbours with

    // --- snowballs
    float spawnHeight = 23.0f;
    float fallDepth = 22.9f;     // a snowball comes to rest this far below where it starts
    float ballRadius = 1.35f;    // the drawn ball
    float impactRadius = 1.5f;   // the zone that holes bricks and kills contestants
    float impactSeconds = 0.1f;  // how long the zone stays switched on after landing
    float sinkSeconds = 0.8f;    // the landed ball then sinks out of sight, down to sinkY
    float sinkY = -9.0f;
    float shadowFullScale = 13.5f;  // the shadow's object grows to this scale...
    float shadowRadius = 1.8f;      // ...when its disc is this wide (radius, world units)
    float shadowAlpha = 1.0f;       // its sprite's opacity at landing
    float aimedAhead = 3.0f;        // aimed snowballs land this far ahead of the player
    float aimedSpreadMin = -1.0f;   // and the second one at 3 x (u, w), u and w in this range
    float aimedSpreadMax = 1.1f;

    // --- pools (they never grow)
    int poolSnowballs = 40;
    int poolShadows = 40;
    int poolEffects = 20;

    // --- contestants
    float playerSpeed = 5.0f;
    float botSpeed = 3.0f;
    int botCount = 12;
    float bodyRadius = 0.3f;
    float bodyHeight = 1.8f;
    float bodyMass = 1.0f;
    float killZoneY = -4.0f;       // the kill zone's top, under the floor
    float deathHeight = 0.0f;      // a bot below this height is dead
    float lookAheadUp = 2.0f;      // the bots' ray starts this high...
    float lookAheadLength = 3.0f;  // ...and runs this far, 45 degrees down

    // --- camera: at the player minus this offset, looking 1 unit above the player
    engine::Vec3 cameraOffset{0.0f, -15.0f, 8.5f};
    float cameraFieldOfView = 55.0f;

    // --- colours
    engine::Vec4 brickColor{0.80f, 0.90f, 0.98f, 1};
    engine::Vec4 brickEdgeColor{0.55f, 0.72f, 0.90f, 1};
    engine::Vec4 snowballColor{0.97f, 0.98f, 1.0f, 1};
    engine::Vec4 shadowColor{0.20f, 0.20f, 0.24f, 1};
    engine::Vec4 abyssColor{0.05f, 0.10f, 0.22f, 1};
    engine::Vec4 skyColor{0.55f, 0.74f, 0.92f, 1};
    engine::Vec4 effectColor{0.92f, 0.96f, 1.0f, 1};

    // --- autopilot: how far from a shadow's centre it keeps, and how often it re-plans
    float autopilotClearance = 3.0f;
    float autopilotReplanSeconds = 0.1f;

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("seasonIncrease", seasonIncrease);
        v("interval", interval);
        v("maxInterval", maxInterval);
        v("intervalSpawnPl", intervalSpawnPl);
        v("maxIntervalSpawnPl", maxIntervalSpawnPl);
        v("intervalIncrease", intervalIncrease);
        v("timeMove", timeMove);
        v("maxTimeMove", maxTimeMove);
        v("playTime", playTime);
        v("minX", minX);
        v("maxX", maxX);
        v("minZ", minZ);
        v("maxZ", maxZ);
        v("offsetHorizontal", offsetHorizontal);
        v("offsetVertical", offsetVertical);
        v("oddRowShift", oddRowShift);
        v("floorY", floorY);
        v("brickRadius", brickRadius);
        v("brickThickness", brickThickness);
        v("brickTopAbove", brickTopAbove);
        v("neighbourRadius", neighbourRadius);
        v("spawnHeight", spawnHeight);
        v("fallDepth", fallDepth);
        v("ballRadius", ballRadius);
        v("impactRadius", impactRadius);
        v("impactSeconds", impactSeconds);
        v("sinkSeconds", sinkSeconds);
        v("sinkY", sinkY);
        v("shadowFullScale", shadowFullScale);
        v("shadowRadius", shadowRadius);
        v("shadowAlpha", shadowAlpha);
        v("aimedAhead", aimedAhead);
        v("aimedSpreadMin", aimedSpreadMin);
        v("aimedSpreadMax", aimedSpreadMax);
        v("poolSnowballs", poolSnowballs);
        v("poolShadows", poolShadows);
        v("poolEffects", poolEffects);
        v("playerSpeed", playerSpeed);
        v("botSpeed", botSpeed);
        v("botCount", botCount);
        v("bodyRadius", bodyRadius);
        v("bodyHeight", bodyHeight);
        v("bodyMass", bodyMass);
        v("killZoneY", killZoneY);
        v("deathHeight", deathHeight);
        v("lookAheadUp", lookAheadUp);
        v("lookAheadLength", lookAheadLength);
        v("cameraOffset", cameraOffset);
        v("cameraFieldOfView", cameraFieldOfView);
        v("brickColor", brickColor);
        v("brickEdgeColor", brickEdgeColor);
        v("snowballColor", snowballColor);
        v("shadowColor", shadowColor);
        v("abyssColor", abyssColor);
        v("skyColor", skyColor);
        v("effectColor", effectColor);
        v("autopilotClearance", autopilotClearance);
        v("autopilotReplanSeconds", autopilotReplanSeconds);
    }
};

}  // namespace game
