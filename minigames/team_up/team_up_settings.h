#pragma once
// The numbers of the team-up scene: the arena, the waves and their clocks, the circles, the
// contestants' bodies and pushes, the movers and the camera. Defaults are in code; the scene's
// file in assets/scenes/ overrides them (shell/kit/scene_settings.h).

#include <vector>

#include "platform/core/math.h"

namespace game {

struct TeamUpSettings {
    // --- arena (x across, z away from the start rows)
    engine::Vec2 arenaMin{-2.28f, -0.55f};  // x, z: the movers keep the player inside these
    engine::Vec2 arenaMax{2.18f, 9.53f};
    engine::Vec4 floorColor{0.93f, 0.84f, 0.66f, 1};
    engine::Vec4 wallColor{0.87f, 0.42f, 0.52f, 1};

    // --- waves
    int contestants = 25;  // the player and the bots
    int waves = 4;
    float countdownSeconds = 4.0f;
    float waveSeconds = 15.0f;
    float bannerSeconds = 2.0f;
    float betweenWavesSeconds = 4.0f;
    float endDelaySeconds = 1.2f;
    float clockWarnSeconds = 3.0f;

    // --- circles: destinations in this box, at least this far apart
    engine::Vec2 circleAreaMin{-1.7f, 3.18f};
    engine::Vec2 circleAreaMax{1.7f, 8.35f};
    float circleMinGap = 1.63f;
    float circleDriftSpeed = 1.0f;
    float circleIntroSeconds = 3.0f;
    float circleTextDelaySeconds = 4.0f;
    float circleScaleSpeed = 1.0f;
    float circleSpotRadius = 0.39f;
    float circleTextSize = 0.62f;
    float circleTextHeight = 0.55f;
    engine::Vec4 circleTextColor{0.1f, 0.1f, 0.16f, 1};
    // red, yellow, pink, cyan, green: circle i takes colour i
    engine::Vec4 circleColors[5] = {
        {1, 0, 0, 1}, {1, 0.92f, 0.016f, 1}, {1, 0.5f, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}};
    engine::Vec4 neutralColor{0.55f, 0.55f, 0.58f, 1};

    // --- reach, in multiples of the wave's scale
    float playerJoinReach = 0.7f;
    float playerLeaveReach = 0.82f;
    float botJoinReach = 0.5f;
    float botLeaveReach = 0.72f;
    float botArriveDistance = 0.02f;

    // --- contestants
    float figureScale = 0.3f;    // of a 1.8-unit humanoid
    float contactRadius = 0.1f;  // two contestants closer than twice this touch
    float botSpeed = 1.35f;
    float botAcceleration = 6.0f;
    float botRadius = 0.11f;
    float playerSpeed = 1.5f;  // moveSpeed
    float turnRadiansPerSecond = 100.0f;
    // 35 spawn points: five rows of seven in front of the circles; the player takes index 22.
    std::vector<engine::Vec3> spawnPoints = DefaultSpawnPoints();
    int playerLocation = 22;

    // --- pushes: a push of force F starts a slide at F * pushSpeedPerForce units/s that slows
    // by 1 / (1 + drag * dt) per frame (about F * pushSpeedPerForce / drag units in all)
    float strongPush = 150.0f;
    float weakPush = 70.0f;
    float pushSpeedPerForce = 0.02f;
    float pushDrag = 4.0f;
    float punchWindup = 0.44f;
    float punchRecover = 0.5f;
    float downSeconds = 0.5f;
    float standUpSeconds = 1.2f;
    float botPushCooldown = 1.5f;

    // --- movers: 0 the floating joystick, 1 the fixed joystick, 2 the swipe mover
    int mover = 0;
    float joystickDeadZone = 0.1f;
    float joystickHandleRange = 1.0f;
    float joystickMoveThreshold = 1.0f;
    float joystickRadius = 150.0f;  // reference pixels (1080 x 1920 canvas)
    bool joystickSnapX = false;
    bool joystickSnapY = false;
    float swipeSpeed = 1.5f;
    float swipeDeadPixels = 10.0f;

    // --- camera
    engine::Vec3 cameraOffset{0, 2.0f, -2.358f};
    engine::Vec3 cameraWaitPosition{0, 2.0f, -0.94f};
    float cameraPitch = 38.0f;
    float cameraFieldOfView = 72.0f;
    float cameraSpeed = 6.0f;
    float cameraBlend = 2.0f;

    static std::vector<engine::Vec3> DefaultSpawnPoints() {
        std::vector<engine::Vec3> points;
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 7; ++col) {
                points.push_back({-1.8f + 0.6f * static_cast<float>(col), 0,
                                  -0.2f + 0.55f * static_cast<float>(row)});
            }
        }
        return points;
    }

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("arenaMin", arenaMin);
        v("arenaMax", arenaMax);
        v("floorColor", floorColor);
        v("wallColor", wallColor);
        v("contestants", contestants);
        v("waves", waves);
        v("countdownSeconds", countdownSeconds);
        v("waveSeconds", waveSeconds);
        v("bannerSeconds", bannerSeconds);
        v("betweenWavesSeconds", betweenWavesSeconds);
        v("endDelaySeconds", endDelaySeconds);
        v("clockWarnSeconds", clockWarnSeconds);
        v("circleAreaMin", circleAreaMin);
        v("circleAreaMax", circleAreaMax);
        v("circleMinGap", circleMinGap);
        v("circleDriftSpeed", circleDriftSpeed);
        v("circleIntroSeconds", circleIntroSeconds);
        v("circleTextDelaySeconds", circleTextDelaySeconds);
        v("circleScaleSpeed", circleScaleSpeed);
        v("circleSpotRadius", circleSpotRadius);
        v("circleTextSize", circleTextSize);
        v("circleTextHeight", circleTextHeight);
        v("circleTextColor", circleTextColor);
        v("circleColor1", circleColors[0]);
        v("circleColor2", circleColors[1]);
        v("circleColor3", circleColors[2]);
        v("circleColor4", circleColors[3]);
        v("circleColor5", circleColors[4]);
        v("neutralColor", neutralColor);
        v("playerJoinReach", playerJoinReach);
        v("playerLeaveReach", playerLeaveReach);
        v("botJoinReach", botJoinReach);
        v("botLeaveReach", botLeaveReach);
        v("botArriveDistance", botArriveDistance);
        v("figureScale", figureScale);
        v("contactRadius", contactRadius);
        v("botSpeed", botSpeed);
        v("botAcceleration", botAcceleration);
        v("botRadius", botRadius);
        v("playerSpeed", playerSpeed);
        v("turnRadiansPerSecond", turnRadiansPerSecond);
        v("spawnPoints", spawnPoints);
        v("playerLocation", playerLocation);
        v("strongPush", strongPush);
        v("weakPush", weakPush);
        v("pushSpeedPerForce", pushSpeedPerForce);
        v("pushDrag", pushDrag);
        v("punchWindup", punchWindup);
        v("punchRecover", punchRecover);
        v("downSeconds", downSeconds);
        v("standUpSeconds", standUpSeconds);
        v("botPushCooldown", botPushCooldown);
        v("mover", mover);
        v("joystickDeadZone", joystickDeadZone);
        v("joystickHandleRange", joystickHandleRange);
        v("joystickMoveThreshold", joystickMoveThreshold);
        v("joystickRadius", joystickRadius);
        v("joystickSnapX", joystickSnapX);
        v("joystickSnapY", joystickSnapY);
        v("swipeSpeed", swipeSpeed);
        v("swipeDeadPixels", swipeDeadPixels);
        v("cameraOffset", cameraOffset);
        v("cameraWaitPosition", cameraWaitPosition);
        v("cameraPitch", cameraPitch);
        v("cameraFieldOfView", cameraFieldOfView);
        v("cameraSpeed", cameraSpeed);
        v("cameraBlend", cameraBlend);
    }
};

}  // namespace game
