#pragma once
// The numbers of a Move Stop Move scene: the variant (throwing or melee, timed or final), the
// arena and its points, the contestants, the enemies' difficulty profiles, the projectiles of
// each weapon, the camera poses and the look. Defaults are in code per scene name
// (MsmDefaultsFor); the scene's file in assets/scenes/ overrides them.

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace game {

struct MsmSettings {
    // --- variant
    int modeId = 0;            // 0 throwing, other values melee (1 also sizes the offers)
    bool isFinalGame = false;  // 19 enemies, no clock: the last one standing wins
    int maxTime = 60;          // seconds of the timed variants
    int enemyCount = 15;       // enemies of a timed match
    int finalEnemyCount = 19;  // enemies of the final

    // --- arena (square, centred on the origin) and its obstacles
    float arenaHalfSize = 13.0f;
    float wallHeight = 1.2f;
    float wallThickness = 1.0f;
    std::vector<engine::Vec3> obstacleCentres{
        {-6, 0.6f, 5}, {6, 0.6f, -5}, {5.5f, 0.6f, 6}, {-5.5f, 0.6f, -6}, {0, 0.6f, 0}};
    std::vector<engine::Vec3> obstacleSizes{{2.5f, 1.2f, 1.2f},
                                            {2.5f, 1.2f, 1.2f},
                                            {1.2f, 1.2f, 2.5f},
                                            {1.2f, 1.2f, 2.5f},
                                            {1.6f, 1.2f, 1.6f}};

    // --- points: enemy spawn points, wander points, player start points, the choice spot
    std::vector<engine::Vec3> spawnPoints{
        {-10, 0, 10},   {-5, 0, 10.5f},  {0, 0, 10},     {5, 0, 10.5f},   {10, 0, 10},
        {10.5f, 0, 4},  {10, 0, -1},     {10.5f, 0, -6}, {10, 0, -10},    {5, 0, -10.5f},
        {0, 0, -10},    {-5, 0, -10.5f}, {-10, 0, -10},  {-10.5f, 0, -5}, {-10, 0, 0},
        {-10.5f, 0, 5}, {-2.5f, 0, 7},   {2.5f, 0, -7},  {7.5f, 0, 2},    {-7.5f, 0, -2}};
    std::vector<engine::Vec3> wanderPoints{{-9, 0, 9},  {0, 0, 8},   {9, 0, 9},   {8, 0, 0},
                                           {9, 0, -9},  {0, 0, -8},  {-9, 0, -9}, {-8, 0, 0},
                                           {-3, 0, 3},  {3, 0, 3},   {3, 0, -3},  {-3, 0, -3},
                                           {-10, 0, 3}, {10, 0, -3}, {3, 0, 10},  {-3, 0, -10}};
    std::vector<engine::Vec3> playerStartPoints{
        {-3, 0, -2}, {3, 0, 2}, {2.5f, 0, -2.5f}, {-2.5f, 0, 2.5f}};
    engine::Vec3 posStart{0, 0, -22};  // in front of the weapon stand, outside the arena

    // --- player
    float playerSpeed = 5.0f;  // throwing variant
    float playerRange = 5.0f;  // throwing variant: the attack search radius
    int playerHp = 1;
    float bodyRadius = 0.35f;
    float bodyHeight = 1.8f;

    // --- enemies: the navigation agent and the difficulty profiles (one entry each)
    float enemySpeed = 3.2f;
    float enemyAngularSpeed = 540.0f;
    float enemyAcceleration = 20.0f;
    std::vector<float> aiRanger{4.0f, 4.5f, 5.0f};
    std::vector<float> aiSpeed{3.0f, 3.2f, 3.4f};
    std::vector<int> aiRateToEnemy{30, 40, 50};
    std::vector<int> aiRateToPlayer{30, 45, 60};
    std::vector<float> aiMoveToEnemyMin{0.8f, 0.7f, 0.6f};
    std::vector<float> aiMoveToEnemyMax{1.6f, 1.4f, 1.2f};
    std::vector<float> aiDelayAttackMin{0.4f, 0.3f, 0.2f};
    std::vector<float> aiDelayAttackMax{0.9f, 0.7f, 0.5f};
    std::vector<float> aiIdleMin{0.5f, 0.4f, 0.3f};
    std::vector<float> aiIdleMax{1.2f, 1.0f, 0.8f};

    // --- projectiles of weapons 0..13: speed (units/s), life (s), spin (degrees/s)
    std::vector<float> projectileSpeed{10, 9,    8.5f, 9.5f, 11,   10, 10.5f,
                                       9,  9.5f, 10,   9,    8.5f, 10, 9.5f};
    std::vector<float> projectileLife{0.6f,  0.65f, 0.7f, 0.65f, 0.55f, 0.6f, 0.6f,
                                      0.65f, 0.65f, 0.6f, 0.65f, 0.7f,  0.6f, 0.65f};
    std::vector<int> projectileSpin{900, 720, 540, 1080, 0,   1440, 720,
                                    720, 360, 900, 720,  540, 900,  720};

    // --- camera poses (local to the player): ready / play / weapon choice, and the tween time
    engine::Vec3 camPos1{0, 11, -9};
    engine::Vec3 camRot1{48, 0, 0};
    engine::Vec3 camPos2{0, 16, -9};
    engine::Vec3 camRot2{60, 0, 0};
    engine::Vec3 camPos3{0, 3.2f, 6.5f};
    engine::Vec3 camRot3{14, 180, 0};
    float camTime = 1.0f;
    float cameraFieldOfView = 55.0f;

    // --- look
    bool dark = false;
    engine::Vec4 groundColor{0.55f, 0.78f, 0.95f, 1};
    engine::Vec4 tileColor{0.47f, 0.71f, 0.9f, 1};
    engine::Vec4 wallColor{0.98f, 0.62f, 0.35f, 1};
    engine::Vec4 obstacleColor{0.36f, 0.45f, 0.85f, 1};
    engine::Vec4 skyColor{0.96f, 0.86f, 0.74f, 1};
    engine::Vec4 ringColor{1, 1, 1, 0.55f};
    float lightIntensity = 1.0f;

    // --- autopilot: how far it keeps from enemies it is not attacking
    float autopilotKeepAway = 6.5f;

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("modeId", modeId);
        v("isFinalGame", isFinalGame);
        v("maxTime", maxTime);
        v("enemyCount", enemyCount);
        v("finalEnemyCount", finalEnemyCount);
        v("arenaHalfSize", arenaHalfSize);
        v("wallHeight", wallHeight);
        v("wallThickness", wallThickness);
        v("obstacleCentres", obstacleCentres);
        v("obstacleSizes", obstacleSizes);
        v("spawnPoints", spawnPoints);
        v("wanderPoints", wanderPoints);
        v("playerStartPoints", playerStartPoints);
        v("posStart", posStart);
        v("playerSpeed", playerSpeed);
        v("playerRange", playerRange);
        v("playerHp", playerHp);
        v("bodyRadius", bodyRadius);
        v("bodyHeight", bodyHeight);
        v("enemySpeed", enemySpeed);
        v("enemyAngularSpeed", enemyAngularSpeed);
        v("enemyAcceleration", enemyAcceleration);
        v("aiRanger", aiRanger);
        v("aiSpeed", aiSpeed);
        v("aiRateToEnemy", aiRateToEnemy);
        v("aiRateToPlayer", aiRateToPlayer);
        v("aiMoveToEnemyMin", aiMoveToEnemyMin);
        v("aiMoveToEnemyMax", aiMoveToEnemyMax);
        v("aiDelayAttackMin", aiDelayAttackMin);
        v("aiDelayAttackMax", aiDelayAttackMax);
        v("aiIdleMin", aiIdleMin);
        v("aiIdleMax", aiIdleMax);
        v("projectileSpeed", projectileSpeed);
        v("projectileLife", projectileLife);
        v("projectileSpin", projectileSpin);
        v("camPos1", camPos1);
        v("camRot1", camRot1);
        v("camPos2", camPos2);
        v("camRot2", camRot2);
        v("camPos3", camPos3);
        v("camRot3", camRot3);
        v("camTime", camTime);
        v("cameraFieldOfView", cameraFieldOfView);
        v("dark", dark);
        v("groundColor", groundColor);
        v("tileColor", tileColor);
        v("wallColor", wallColor);
        v("obstacleColor", obstacleColor);
        v("skyColor", skyColor);
        v("ringColor", ringColor);
        v("lightIntensity", lightIntensity);
        v("autopilotKeepAway", autopilotKeepAway);
    }
};

// The defaults of one of the six scenes: "MoveStopMove" throws on a timed match,
// "MoveStopMove_dark" swings in melee on a timed match at night, "MoveStopMove_End" is the
// final (19 enemies, last one standing); the "_ios" names are the same scenes.
MsmSettings MsmDefaultsFor(std::string_view sceneName);
// The defaults overridden by the scene's file.
MsmSettings LoadMsmSettings(std::string_view sceneName);

}  // namespace game
