// The pose functions of the humanoid clips. Angles follow the conventions of humanoid_pose.h:
// negative x swings a limb forward, positive x bends a knee, negative x bends an elbow,
// negative z raises the left arm or leg sideways and positive z the right one.

#include "platform/anim/humanoid_poses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine {
namespace {

using B = HumanBone;
constexpr float kTau = 6.28318530718f;

float Wave(float t, float period, float phase = 0) {
    return std::sin(kTau * t / period + phase);
}
float Smooth(float edge0, float edge1, float t) {
    const float x = std::clamp((t - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// Sets a leg's thigh pitch, knee bend and a foot pitch that keeps the sole level plus `toes`.
void Leg(HumanPose& p, bool left, float thigh, float knee, float toes = 0, float spread = 0) {
    p[left ? B::LeftUpperLeg : B::RightUpperLeg] = {thigh, 0, left ? -spread : spread};
    p[left ? B::LeftLowerLeg : B::RightLowerLeg] = {knee, 0, 0};
    p[left ? B::LeftFoot : B::RightFoot] = {LevelFootPitch(thigh, knee) + toes, 0,
                                            left ? spread : -spread};
}

// Sets an arm's swing (x), its raise out to the side (positive = away from the body), the
// elbow bend (positive = bent, hand toward the front) and the forearm's own sideways turn at
// the elbow, in the same sense as the raise (positive carries on outward and up, negative
// folds the hand back toward the body's midline).
void Arm(HumanPose& p, bool left, float swing, float raise, float elbow, float forearmRaise = 0) {
    p[left ? B::LeftUpperArm : B::RightUpperArm] = {swing, 0, left ? -raise : raise};
    p[left ? B::LeftLowerArm : B::RightLowerArm] = {-elbow, 0, left ? -forearmRaise : forearmRaise};
}

// Slow chest rise of a standing figure.
void Breathe(HumanPose& p, float t, float depth = 1.5f) {
    const float b = Wave(t, 3.0f);
    p[B::Chest].x += depth * b;
    p[B::Neck].x -= 0.5f * depth * b;
    p[B::LeftUpperArm].z -= 0.6f * depth * b;
    p[B::RightUpperArm].z += 0.6f * depth * b;
}

// Piecewise smooth blend through poses at given times; holds the ends.
struct Key {
    float time;
    HumanPose pose;
};
HumanPose Through(std::span<const Key> keys, float t) {
    if (t <= keys.front().time) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            return LerpPose(keys[i - 1].pose, keys[i].pose,
                            Smooth(keys[i - 1].time, keys[i].time, t));
        }
    }
    return keys.back().pose;
}

HumanPose Standing() {
    HumanPose p;
    Arm(p, true, 2, 6, 10);
    Arm(p, false, 2, 6, 10);
    return p;
}

// --- loops

void Idle(float t, HumanPose& p) {
    p = Standing();
    p[B::Spine].x = 1;
    p[B::Head].x = 2 + Wave(t, 6.0f);
    Leg(p, true, 0, 2, 0, 2);
    Leg(p, false, 0, 2, 0, 2);
    Breathe(p, t);
    PlantFeet(p);
}

// Ready to sprint: knees soft, weight forward, elbows bent.
void IdleInGame(float t, HumanPose& p) {
    Leg(p, true, -14, 26, 0, 3);
    Leg(p, false, -14, 26, 0, 3);
    p[B::Spine].x = 8;
    p[B::Chest].x = 3;
    p[B::Head].x = -8;
    Arm(p, true, -12, 10, 35);
    Arm(p, false, -12, 10, 35);
    Breathe(p, t, 2.0f);
    PlantFeet(p);
}

// A gait loop: `s` is the left leg's forward swing (1 = fully forward).
struct Gait {
    float thighSwing, thighBias, kneeStance, kneeSwing, armSwing, elbow, lean, twist;
};
void Stride(HumanPose& p, float t, float period, const Gait& g) {
    const float phi = kTau * t / period;
    const float s = std::sin(phi);
    const float c = std::cos(phi);
    // The leg moving forward (its swing phase) folds its knee; the one behind pushes off.
    Leg(p, true, g.thighBias - g.thighSwing * s, g.kneeStance + g.kneeSwing * std::max(0.0f, c),
        18 * std::max(0.0f, -s) - 8 * std::max(0.0f, s));
    Leg(p, false, g.thighBias + g.thighSwing * s, g.kneeStance + g.kneeSwing * std::max(0.0f, -c),
        18 * std::max(0.0f, s) - 8 * std::max(0.0f, -s));
    // Arms swing against the legs.
    Arm(p, true, g.armSwing * s, 8, g.elbow - 0.2f * g.elbow * s);
    Arm(p, false, -g.armSwing * s, 8, g.elbow + 0.2f * g.elbow * s);
    p[B::Hips] = {0, g.twist * s, 2 * c};
    p[B::Spine].x = g.lean;
    p[B::Chest] = {2, -1.8f * g.twist * s, -2 * c};
    p[B::Head] = {-0.5f * g.lean, 0.8f * g.twist * s, 0};
    PlantFeet(p);
}

constexpr float kRunPeriod = 2.0f / kRunStepsPerSecond;
constexpr float kWalkPeriod = 1.1f;
constexpr float kClimbPeriod = 1.2f;

void Run(float t, HumanPose& p) {
    Stride(p, t, kRunPeriod, {38, -6, 18, 80, 42, 88, 12, 8});
}

void Walk(float t, HumanPose& p) {
    Stride(p, t, kWalkPeriod, {24, 0, 5, 40, 18, 15, 3, 5});
}

// Climbing: high knees, body leaning into the slope.
void WalkUp(float t, HumanPose& p) {
    Stride(p, t, kClimbPeriod, {28, -30, 22, 55, 25, 30, 18, 4});
}

void Win(float t, HumanPose& p) {
    const float pump = std::max(0.0f, Wave(t, 1.0f));
    Arm(p, true, -5, 145 + 15 * pump, 12);
    Arm(p, false, -5, 145 + 15 * pump, 12);
    p[B::Spine].x = -5;
    p[B::Head].x = -15;
    const float bounce = 0.5f + 0.5f * Wave(t, 0.5f);
    Leg(p, true, -6 * bounce, 12 * bounce, 0, 4);
    Leg(p, false, -6 * bounce, 12 * bounce, 0, 4);
    PlantFeet(p);
}

// Four beats a loop: knees bounce on the beat, hips sway every two, arms take turns up high.
void Dance(float t, HumanPose& p) {
    const float beat = 0.5f + 0.5f * std::cos(kTau * t / 0.5f);
    const float sway = Wave(t, 1.0f);
    const float turn = 0.5f + 0.5f * Wave(t, 2.0f);
    Leg(p, true, -12 - 10 * beat, 24 + 20 * beat, 0, 8 + 4 * sway);
    Leg(p, false, -12 - 10 * beat, 24 + 20 * beat, 0, 8 - 4 * sway);
    p[B::Hips] = {0, 0, 8 * sway};
    p.hipsOffset.x = 0.04f * sway;
    p[B::Spine] = {4, 0, -6 * sway};
    p[B::Chest] = {0, 15 * sway, -4 * sway};
    p[B::Head] = {6 * beat, -10 * sway, 0};
    Arm(p, true, -20, 30 + 120 * turn, 35 + 20 * beat);
    Arm(p, false, -20, 30 + 120 * (1 - turn), 35 + 20 * beat);
    PlantFeet(p);
}

const std::array<HumanPose, kInGamePoseCount>& InGamePoses() {
    static const std::array<HumanPose, kInGamePoseCount> poses = [] {
        std::array<HumanPose, kInGamePoseCount> out{};
        // 1: arms straight out to the sides, feet apart.
        Arm(out[0], true, 0, 88, 5);
        Arm(out[0], false, 0, 88, 5);
        Leg(out[0], true, 0, 0, 0, 7);
        Leg(out[0], false, 0, 0, 0, 7);
        // 2: balancing on the right leg, arms out for balance.
        Leg(out[1], true, -75, 85, -10);
        Leg(out[1], false, 0, 3, 0, 2);
        Arm(out[1], true, -10, 60, 15);
        Arm(out[1], false, -10, 60, 15);
        out[1][B::Spine].x = 5;
        // 3: hands on the head.
        Arm(out[2], true, -15, 130, 0, 105);
        Arm(out[2], false, -15, 130, 0, 105);
        Leg(out[2], true, 0, 2, 0, 3);
        Leg(out[2], false, 0, 2, 0, 3);
        // 4: deep crouch, arms forward.
        Leg(out[3], true, -85, 120, 0, 8);
        Leg(out[3], false, -85, 120, 0, 8);
        out[3][B::Spine].x = 30;
        Arm(out[3], true, -70, 8, 20);
        Arm(out[3], false, -70, 8, 20);
        // 5: hands on the hips, weight on the left leg.
        Arm(out[4], true, 12, 42, 0, -75);
        Arm(out[4], false, 12, 42, 0, -75);
        out[4][B::Hips].z = -4;
        Leg(out[4], true, 0, 0, 0, 0);
        Leg(out[4], false, -8, 18, 0, 3);
        // 6: reaching forward over the right leg stretched back.
        out[5][B::Spine].x = 30;
        out[5][B::Chest].x = 10;
        out[5][B::Head].x = -30;
        Arm(out[5], true, -100, 5, 5);
        Arm(out[5], false, -100, 5, 5);
        Leg(out[5], true, -8, 12);
        Leg(out[5], false, 38, 10, 20);
        // 7: both arms straight up, on tiptoe.
        Arm(out[6], true, 0, 172, 3);
        Arm(out[6], false, 0, 172, 3);
        out[6][B::Head].x = -12;
        Leg(out[6], true, 0, 0, 30);
        Leg(out[6], false, 0, 0, 30);
        // 8: leaning to the left, right arm arched overhead, right leg out.
        out[7][B::Spine].z = 15;
        out[7][B::Chest].z = 10;
        Arm(out[7], false, 0, 150, 20);
        Arm(out[7], true, 0, 10, 10);
        Leg(out[7], true, 0, 0, 0, 3);
        Leg(out[7], false, 0, 0, 0, 22);
        // 9: frozen mid-stride.
        Leg(out[8], true, -45, 60, -15);
        Leg(out[8], false, 25, 35, 15);
        Arm(out[8], true, 40, 8, 90);
        Arm(out[8], false, -45, 8, 90);
        out[8][B::Spine].x = 10;
        // 10: hands on the knees.
        Leg(out[9], true, -45, 65, 0, 6);
        Leg(out[9], false, -45, 65, 0, 6);
        out[9][B::Spine].x = 45;
        out[9][B::Chest].x = 10;
        out[9][B::Head].x = -30;
        Arm(out[9], true, -40, 12, 5);
        Arm(out[9], false, -40, 12, 5);
        return out;
    }();
    return poses;
}

HumanPoseFunction InGamePose(int index) {
    return [index](float t, HumanPose& p) {
        p = InGamePoses()[static_cast<std::size_t>(index)];
        Breathe(p, t);
        PlantFeet(p);
    };
}

// At home: weight on the right leg, left hand on the hip, head tilted.
void PoseInHome(float t, HumanPose& p) {
    p[B::Hips].z = 4;
    Leg(p, true, -6, 14, 0, 4);
    Leg(p, false, 0, 0, 0, 1);
    Arm(p, true, 12, 42, 0, -75);
    Arm(p, false, 3, 7, 12);
    p[B::Spine].z = -3;
    p[B::Head] = {3, 8 * Wave(t, 4.0f), -5};
    Breathe(p, t);
    PlantFeet(p);
}

// A guard holding a rifle across the chest.
void GuardStance(HumanPose& p) {
    Leg(p, true, 0, 2, 0, 8);
    Leg(p, false, 0, 2, 0, 8);
    // Right hand low at the grip, left hand up at the chest: the rifle slants across the body.
    Arm(p, false, -10, 12, 70, -30);
    Arm(p, true, -30, 8, 90, -40);
}

void ArmyIdle(float t, HumanPose& p) {
    GuardStance(p);
    Breathe(p, t);
    PlantFeet(p);
}

// Aiming the rifle, kicked back by each shot (one shot a loop).
void ArmyShoot(float time, HumanPose& p) {
    constexpr float kShotInterval = 0.4f;
    const float t = std::fmod(time, kShotInterval);
    Leg(p, true, -15, 15, 0, 5);
    Leg(p, false, 12, 8, 0, 5);
    // Both forearms level and forward along the rifle; the right elbow out at the trigger.
    Arm(p, false, -40, 20, 50, -25);
    Arm(p, true, -70, 5, 20, -10);
    p[B::Head].x = 8;
    p[B::Spine].x = 4;
    // Back to 0 at the loop's end so that the loop has no seam.
    const float kick = std::exp(-t * 25.0f) - std::exp(-kShotInterval * 25.0f);
    p[B::Chest].x -= 6 * kick;
    p[B::RightUpperArm].x += 6 * kick;
    p[B::LeftUpperArm].x += 6 * kick;
    p[B::Head].x -= 3 * kick;
    PlantFeet(p);
}

// Flailing while falling: arms wave overhead, legs kick.
void Fall(float t, HumanPose& p) {
    const float w = Wave(t, 0.4f);
    const float k = Wave(t, 0.8f);
    Arm(p, true, -10, 110 + 25 * w, 30);
    Arm(p, false, -10, 110 - 25 * w, 30);
    Leg(p, true, -20 + 25 * k, 35 + 15 * k, 15);
    Leg(p, false, -20 - 25 * k, 35 - 15 * k, 15);
    p[B::Spine].x = -8;
    p[B::Head].x = -15;
}

// Shoving forward with both hands, once a loop.
void Push(float t, HumanPose& p) {
    const float e = 0.5f - 0.5f * std::cos(kTau * t);
    p[B::Spine].x = 20 + 10 * e;
    p[B::Head].x = -15;
    Arm(p, true, -80, 10, 90 - 80 * e);
    Arm(p, false, -80, 10, 90 - 80 * e);
    p[B::LeftHand].x = -60 * e;
    p[B::RightHand].x = -60 * e;
    Leg(p, true, -30, 30);
    Leg(p, false, 25, 10, 15);
    PlantFeet(p);
}

// Tug of war: leaning back on the rope and heaving once a loop.
void Pull(float t, HumanPose& p) {
    const float h = 0.5f - 0.5f * std::cos(kTau * t / 1.2f);
    p[B::Spine].x = -15 - 10 * h;
    p[B::Chest].x = -5;
    p[B::Head].x = 10;
    Arm(p, true, -70 + 15 * h, -10, 20 + 40 * h);
    Arm(p, false, -70 + 15 * h, -10, 20 + 40 * h);
    Leg(p, true, -35, 25 + 10 * h, 0, 4);
    Leg(p, false, 10, 30, 0, 4);
    p.hipsOffset.z = -0.05f * h;
    PlantFeet(p);
}

// --- motions that play once

void Dead(float t, HumanPose& p) {
    static const std::array<Key, 3> keys = [] {
        HumanPose buckle;
        Leg(buckle, true, -30, 50, 0, 4);
        Leg(buckle, false, -30, 50, 0, 4);
        buckle[B::Spine].x = 10;
        Arm(buckle, true, -30, 40, 30);
        Arm(buckle, false, -30, 40, 30);
        HumanPose lying;
        // On the back: the hips turn so the torso lies along -z and the face looks up.
        lying[B::Hips].x = -90;
        lying.hipsOffset = {0, 0.13f - HumanProportions::kHipsHeight, -0.4f};
        Arm(lying, true, 10, 75, 20);
        Arm(lying, false, 10, 75, 20);
        lying[B::LeftUpperLeg] = {0, 0, -8};
        lying[B::RightUpperLeg] = {0, 0, 8};
        lying[B::LeftLowerLeg].x = 10;
        lying[B::RightLowerLeg].x = 10;
        lying[B::LeftFoot].x = 30;
        lying[B::RightFoot].x = 30;
        lying[B::Head].y = 25;
        return std::array<Key, 3>{Key{0.0f, Standing()}, Key{0.3f, buckle}, Key{0.9f, lying}};
    }();
    p = Through(keys, t);
    // Keep the feet on the ground while the knees give way.
    if (t < 0.3f) PlantFeet(p);
}

// An overhand throw with the right hand.
void Attack(float t, HumanPose& p) {
    static const std::array<Key, 4> keys = [] {
        HumanPose ready;
        Leg(ready, true, -20, 15);
        Leg(ready, false, 15, 15);
        Arm(ready, true, -20, 15, 30);
        Arm(ready, false, 0, 10, 30);
        HumanPose windUp = ready;
        windUp[B::Chest].y = 30;
        windUp[B::Spine].x = -5;
        Arm(windUp, false, -190, 10, 40);
        Arm(windUp, true, -60, 20, 20);
        HumanPose release = ready;
        release[B::Chest].y = -25;
        release[B::Spine].x = 15;
        Arm(release, false, -100, 10, 10);
        Arm(release, true, 10, 20, 30);
        HumanPose follow = release;
        follow[B::Chest].y = -30;
        follow[B::Spine].x = 20;
        Arm(follow, false, -40, -15, 10);
        return std::array<Key, 4>{Key{0.0f, ready}, Key{0.3f, windUp}, Key{0.45f, release},
                                  Key{0.7f, follow}};
    }();
    p = Through(keys, t);
    PlantFeet(p);
}

// The special move: crouch, leap with both arms overhead, smash down.
void Ulti(float t, HumanPose& p) {
    static const std::array<Key, 5> keys = [] {
        HumanPose crouch;
        Leg(crouch, true, -60, 90, 0, 6);
        Leg(crouch, false, -60, 90, 0, 6);
        crouch[B::Spine].x = 30;
        Arm(crouch, true, 50, 10, 20);
        Arm(crouch, false, 50, 10, 20);
        HumanPose leap;
        Arm(leap, true, -170, 10, 10);
        Arm(leap, false, -170, 10, 10);
        Leg(leap, true, -10, 20, 30);
        Leg(leap, false, -10, 20, 30);
        leap[B::Spine].x = -10;
        HumanPose smash;
        Arm(smash, true, -60, 10, 5);
        Arm(smash, false, -60, 10, 5);
        Leg(smash, true, -50, 70, 0, 8);
        Leg(smash, false, -50, 70, 0, 8);
        smash[B::Spine].x = 35;
        return std::array<Key, 5>{Key{0.0f, Standing()}, Key{0.35f, crouch}, Key{0.6f, leap},
                                  Key{0.85f, smash}, Key{1.2f, smash}};
    }();
    p = Through(keys, t);
    PlantFeet(p);
    // Airborne between the take-off and the landing.
    const float air = Smooth(0.35f, 0.6f, t) * (1.0f - Smooth(0.6f, 0.85f, t));
    p.hipsOffset.y += 0.35f * air;
}

void Jump(float t, HumanPose& p) {
    static const std::array<Key, 3> keys = [] {
        HumanPose crouch;
        Leg(crouch, true, -40, 70);
        Leg(crouch, false, -40, 70);
        crouch[B::Spine].x = 20;
        Arm(crouch, true, 45, 10, 20);
        Arm(crouch, false, 45, 10, 20);
        HumanPose stretch;
        Leg(stretch, true, 0, 0, 40);
        Leg(stretch, false, 0, 0, 40);
        Arm(stretch, true, -160, 10, 10);
        Arm(stretch, false, -160, 10, 10);
        HumanPose tuck;
        Leg(tuck, true, -60, 90, 10);
        Leg(tuck, false, -60, 90, 10);
        Arm(tuck, true, -100, 20, 30);
        Arm(tuck, false, -100, 20, 30);
        return std::array<Key, 3>{Key{0.0f, crouch}, Key{0.25f, stretch}, Key{0.6f, tuck}};
    }();
    p = Through(keys, t);
    // On the ground while crouching, then the body is carried by the jump.
    HumanPose grounded = p;
    PlantFeet(grounded);
    p.hipsOffset.y = grounded.hipsOffset.y * (1.0f - Smooth(0.1f, 0.25f, t));
}

// Hit by a shot: thrown back, then half recovered.
void GotShot(float t, HumanPose& p) {
    static const std::array<Key, 3> keys = [] {
        HumanPose recoil;
        recoil[B::Chest].x = -25;
        recoil[B::Spine].x = -10;
        recoil[B::Head].x = -25;
        Arm(recoil, true, 30, 40, 20);
        Arm(recoil, false, 30, 40, 20);
        Leg(recoil, true, -5, 5);
        Leg(recoil, false, 20, 20);
        HumanPose after = Standing();
        after[B::Chest].x = -8;
        after[B::Head].x = -5;
        Arm(after, true, 10, 15, 15);
        Arm(after, false, 10, 15, 15);
        Leg(after, false, 8, 10);
        return std::array<Key, 3>{Key{0.0f, Standing()}, Key{0.12f, recoil}, Key{0.6f, after}};
    }();
    p = Through(keys, t);
    PlantFeet(p);
}

// Tripping forward, catching the fall with a step, straightening up.
void Stumble(float t, HumanPose& p) {
    static const std::array<Key, 4> keys = [] {
        HumanPose trip;
        trip[B::Spine].x = 35;
        trip[B::Head].x = -20;
        Arm(trip, true, -110, 35, 20);
        Arm(trip, false, -110, 35, 20);
        Leg(trip, true, 25, 60, 20);
        Leg(trip, false, -40, 20);
        HumanPose catchStep = trip;
        catchStep[B::Spine].x = 45;
        Leg(catchStep, false, -55, 40);
        HumanPose recovered = Standing();
        recovered[B::Spine].x = 10;
        Leg(recovered, false, -15, 15);
        return std::array<Key, 4>{Key{0.0f, Standing()}, Key{0.25f, trip}, Key{0.55f, catchStep},
                                  Key{1.0f, recovered}};
    }();
    p = Through(keys, t);
    PlantFeet(p);
}

std::vector<HumanoidClipInfo> MakeClips() {
    std::vector<HumanoidClipInfo> clips = {
        {"Idle", 6.0f, true, Idle},        {"Idle_InGame", 3.0f, true, IdleInGame},
        {"Walk", kWalkPeriod, true, Walk}, {"Walk_Up", kClimbPeriod, true, WalkUp},
        {"Run", kRunPeriod, true, Run},    {"Win", 1.0f, true, Win},
        {"Dance", 2.0f, true, Dance},
    };
    static const std::array<std::string, kInGamePoseCount> poseNames = [] {
        std::array<std::string, kInGamePoseCount> names;
        for (int i = 0; i < kInGamePoseCount; ++i)
            names[static_cast<std::size_t>(i)] = "Pose_InGame_" + std::to_string(i + 1);
        return names;
    }();
    for (int i = 0; i < kInGamePoseCount; ++i)
        clips.push_back({poseNames[static_cast<std::size_t>(i)], 3.0f, true, InGamePose(i)});
    const HumanoidClipInfo rest[] = {
        {"Pose_InHome", 12.0f, true, PoseInHome},
        {"Army_Idle", 3.0f, true, ArmyIdle},
        {"Army_Shoot", 0.4f, true, ArmyShoot},  // one shot a loop
        {"Fall", 0.8f, true, Fall},
        {"Push", 1.0f, true, Push},
        {"Pull", 1.2f, true, Pull},
        {"Dead", 0.9f, false, Dead},
        {"Attack", 0.7f, false, Attack},
        {"Ulti", 1.2f, false, Ulti},
        {"Jump", 0.6f, false, Jump},
        {"GotShot", 0.6f, false, GotShot},
        {"Stumble", 1.0f, false, Stumble},
    };
    clips.insert(clips.end(), std::begin(rest), std::end(rest));
    return clips;
}

}  // namespace

std::span<const HumanoidClipInfo> HumanoidClips() {
    static const std::vector<HumanoidClipInfo> clips = MakeClips();
    return clips;
}

}  // namespace engine
