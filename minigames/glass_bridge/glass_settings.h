#pragma once
// The numbers of the glass-bridge scene: the world's gravity and frame rate, the bridge and its
// panes, the player's body and jump, the bots, the clock and end waits, the cameras and the
// autopilot. Defaults are in code; the scene's file in assets/scenes/ overrides them
// (shell/kit/scene_settings.h).

#include <vector>

#include "platform/core/math.h"

namespace game {

struct GlassSettings {
    // --- world
    float gravity = -22.0f;  // vertical gravity while the glass game runs
    int frameRate = 60;      // target frame rate while the glass game runs

    // --- bridge (z runs from the start platform towards the goal)
    float distancePerG = 4.0f;        // between neighbouring pairs
    float delayPerBroke = 0.15f;      // between two pairs when the bridge blows up
    float paneWidth = 1.8f;           // across the bridge
    float paneDepth = 2.0f;           // along the bridge
    float paneThickness = 0.08f;      // panes are thin sheets...
    float paneX = 1.2f;               // ...centred this far left and right of the middle
    float frameWidth = 0.07f;         // the metal edge round each pane
    float startPlatformDepth = 4.0f;  // the start platform ends 2 units before the first pair
    float startPlatformWidth = 7.0f;
    float goalDepth = 5.0f;  // the goal platform begins 1.5 units past the last pair
    float goalWidth = 7.0f;
    float fallZoneY = -3.0f;  // a fall counts from here down
    float waterY = -14.0f;    // the water under the bridge
    // Landing on this pair (0 = nearest) switches the lights off; -1 never.
    int lightsOutPair = 4;
    // Both looks read as the same glass; only the hint tells them apart.
    engine::Vec4 paneColorHolding{0.62f, 0.86f, 0.97f, 0.34f};
    engine::Vec4 paneColorBreaking{0.62f, 0.86f, 0.97f, 0.34f};
    engine::Vec4 paneEmission{0.05f, 0.09f, 0.12f, 0};
    engine::Vec4 frameColor{0.2f, 0.24f, 0.3f, 1};
    engine::Vec4 hintColor{0.25f, 1.0f, 0.45f, 0.8f};
    engine::Vec4 hintEmission{0.1f, 0.6f, 0.2f, 0};
    float hintStep = 0.2f;  // the hint blinks this often, ten times
    int hintBlinks = 10;

    // --- player
    float moveSpeed = 3.0f;
    float forceUp =
        5.0f;  // the jump: (forward × ratioForceMove + up × ratioForceUp) × forceUp × 1.3
    float ratioForceMove = 0.85f;
    float ratioForceUp = 1.25f;
    float detectGround = 0.22f;
    float limitTimeStay = 6.0f;
    float landClampSpeed = 0.3f;
    float bodyRadius = 0.3f;
    float bodyHeight = 1.8f;
    float minSwipe = 0.03f;        // of the screen: the smallest swipe that steers
    float jumpSwipe = 0.3f;        // of the screen: a swipe this long jumps (swipe controls)
    float joystickRadius = 90.0f;  // pixels of drag for a full push
    float jumpCarry = 0.6f;  // a jump this soon after letting go of the stick still goes forward

    // --- bots (the scene holds countMaxBot of them; the level takes some)
    std::vector<float> botSpeeds{70.0f, 95.0f, 60.0f, 110.0f, 80.0f, 65.0f, 100.0f};
    float botJumpVelocityY = 7.7f;
    float botJumpDuration = 0.7f;
    float botComebackBase = 3.5f;

    // --- clock and end waits
    float timeLimit = 60.0f;
    float delayEach = 1.0f;
    float addForWin = 1.0f;
    float countdownToStart = 0.0f;  // above 0: "3, 2, 1, GO!" after the first touch

    // --- cameras
    engine::Vec3 cameraOffset{0.0f, 5.2f, -6.8f};
    float cameraPitch = 27.0f;
    float cameraFieldOfView = 60.0f;
    float speedZoom = 12.0f;  // degrees per second the fall camera closes in
    float zoomMinFov = 31.0f;
    engine::Vec3 fallCamOffset{0.0f, 7.0f, -3.0f};  // the fall camera, from the falling player
    float rotateSpeed = 20.0f;  // the winner rig turns this many degrees per second...
    float cdRotate = 6.0f;      // ...for this long
    engine::Vec3 wonCamOffset{3.0f, 4.2f, 6.5f};  // from the goal's landing spot

    // --- autopilot: how long it waits at most for the bots to show the way
    float autopilotWaitForBots = 12.0f;
    float autopilotTimeMargin = 25.0f;  // it stops waiting with this much of the clock left

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("gravity", gravity);
        v("frameRate", frameRate);
        v("distancePerG", distancePerG);
        v("delayPerBroke", delayPerBroke);
        v("paneWidth", paneWidth);
        v("paneDepth", paneDepth);
        v("paneThickness", paneThickness);
        v("paneX", paneX);
        v("frameWidth", frameWidth);
        v("startPlatformDepth", startPlatformDepth);
        v("startPlatformWidth", startPlatformWidth);
        v("goalDepth", goalDepth);
        v("goalWidth", goalWidth);
        v("fallZoneY", fallZoneY);
        v("waterY", waterY);
        v("lightsOutPair", lightsOutPair);
        v("paneColorHolding", paneColorHolding);
        v("paneColorBreaking", paneColorBreaking);
        v("paneEmission", paneEmission);
        v("frameColor", frameColor);
        v("hintColor", hintColor);
        v("hintEmission", hintEmission);
        v("hintStep", hintStep);
        v("hintBlinks", hintBlinks);
        v("moveSpeed", moveSpeed);
        v("forceUp", forceUp);
        v("ratioForceMove", ratioForceMove);
        v("ratioForceUp", ratioForceUp);
        v("detectGround", detectGround);
        v("limitTimeStay", limitTimeStay);
        v("landClampSpeed", landClampSpeed);
        v("bodyRadius", bodyRadius);
        v("bodyHeight", bodyHeight);
        v("minSwipe", minSwipe);
        v("jumpSwipe", jumpSwipe);
        v("joystickRadius", joystickRadius);
        v("jumpCarry", jumpCarry);
        v("botSpeeds", botSpeeds);
        v("botJumpVelocityY", botJumpVelocityY);
        v("botJumpDuration", botJumpDuration);
        v("botComebackBase", botComebackBase);
        v("timeLimit", timeLimit);
        v("delayEach", delayEach);
        v("addForWin", addForWin);
        v("countdownToStart", countdownToStart);
        v("cameraOffset", cameraOffset);
        v("cameraPitch", cameraPitch);
        v("cameraFieldOfView", cameraFieldOfView);
        v("speedZoom", speedZoom);
        v("zoomMinFov", zoomMinFov);
        v("fallCamOffset", fallCamOffset);
        v("rotateSpeed", rotateSpeed);
        v("cdRotate", cdRotate);
        v("wonCamOffset", wonCamOffset);
        v("autopilotWaitForBots", autopilotWaitForBots);
        v("autopilotTimeMargin", autopilotTimeMargin);
    }
};

}  // namespace game

namespace GlassGame3 {
using game::GlassSettings;
}
