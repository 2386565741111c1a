#pragma once
// The numbers of the Craft runner scene: the tracks (as lists of blocks), the traps' sizes and
// speeds, the runners, the clock, the camera and the autopilot's margins. Defaults are in code;
// the scene's file in assets/scenes/ overrides them (shell/kit/scene_settings.h).

#include <vector>

#include "platform/core/math.h"

namespace game {

// The pieces a track is made of, laid one after the other down +z.
enum class CraftBlock : int {
    Start = 0,       // the start area, bots lined up on it
    SawRow = 1,      // one saw sliding across the track
    SawPair = 2,     // two saws sliding out of step
    JumpGap = 3,     // a jump pad before a gap in the floor
    Checkpoint = 4,  // the revive point
    PushPads = 5,    // two pads shoving toward the edges
    Pillar = 6,      // a spiked pillar spinning about the vertical and sliding
    Narrow = 7,      // a narrow bridge with a saw sliding over it
    FixedSaw = 8,    // a saw spinning in the middle of the track, not sliding
    Finish = 9,      // the finish zone
};
inline constexpr int kCraftBlockKinds = 10;

struct CraftSettings {
    // --- tracks: one list of blocks per track, chosen by the seasons completed
    std::vector<int> track0{0, 8, 1, 4, 5, 3, 6, 4, 2, 9};
    std::vector<int> track1{0, 8, 2, 3, 4, 5, 7, 4, 6, 2, 9};
    std::vector<int> track2{0, 8, 2, 5, 4, 3, 7, 6, 4, 2, 5, 6, 9};
    std::vector<float> trackTime{40.0f, 50.0f, 65.0f};     // timeValue of each track
    std::vector<float> trackTrapSpeed{1.0f, 1.15f, 1.3f};  // slide speed factor
    std::vector<int> trackBots{10, 12, 12};                // bots standing on the start

    // --- the floor
    float trackHalfWidth = 3.5f;
    float narrowHalfWidth = 1.7f;
    float floorThickness = 1.0f;
    float gapLength = 5.0f;
    float killPlaneY = -14.0f;  // a "DieBox" under the course: falling off ends at a checkpoint
    float fallCheckY = -2.0f;   // a bot below this has fallen

    // --- saws (disc standing across the track, spinning about its own axis)
    float sawRadius = 1.1f;
    float sawThickness = 0.3f;
    float sawHeight = 0.9f;       // centre above the floor (the disc dips into its slot)
    float sawSlide = 2.4f;        // local x range: -sawSlide..+sawSlide
    float sawSpeed = 2.6f;        // units per second
    float narrowSawSlide = 1.5f;  // on the narrow bridge
    float narrowSawSpeed = 1.8f;

    // --- spiked pillars
    float pillarRadius = 0.55f;
    float pillarHeight = 2.2f;
    float pillarSlide = 2.3f;
    float pillarSpeed = 2.2f;

    // --- push pads
    float padWidth = 2.6f;  // across the track
    float padDepth = 2.4f;  // along it
    float padInner = 1.0f;  // the pads start this far from the middle
    float padForce = 48.0f;
    float padLift = 0.25f;  // upward part of the push direction

    // --- runners
    float playerSpeed = 8.5f;
    int playerHp = 1;
    float gravity = -9.8f;
    float runnerRadius = 0.35f;
    float runnerHeight = 1.8f;
    engine::Vec3 playerStart{0.0f, 0.05f, 4.0f};

    // --- camera: the rig rides above and behind the player; Craft_Camera poses are local to it
    engine::Vec3 cameraRig{0.0f, 9.0f, -7.0f};
    engine::Vec3 posStart{0.0f, 0.0f, 0.0f};
    engine::Vec3 rotStart{36.0f, 0.0f, 0.0f};
    engine::Vec3 posPlay{0.0f, -6.4f, 5.0f};
    engine::Vec3 rotPlay{24.0f, 0.0f, 0.0f};
    float cameraSpeed = 4.0f;
    float cameraFieldOfView = 62.0f;

    // --- colours
    engine::Vec4 floorA{0.36f, 0.55f, 0.78f, 1};
    engine::Vec4 floorB{0.30f, 0.47f, 0.70f, 1};
    engine::Vec4 edgeColor{0.96f, 0.96f, 0.98f, 1};
    engine::Vec4 sky{0.52f, 0.76f, 0.96f, 1};
    engine::Vec4 water{0.10f, 0.30f, 0.55f, 1};

    // --- autopilot margins (units beyond the touching distance, and seconds of slack)
    float autopilotMargin = 0.2f;
    float autopilotSlack = 0.08f;

    template <typename Visitor>
    void Describe(Visitor& v) {
        v("track0", track0);
        v("track1", track1);
        v("track2", track2);
        v("trackTime", trackTime);
        v("trackTrapSpeed", trackTrapSpeed);
        v("trackBots", trackBots);
        v("trackHalfWidth", trackHalfWidth);
        v("narrowHalfWidth", narrowHalfWidth);
        v("floorThickness", floorThickness);
        v("gapLength", gapLength);
        v("killPlaneY", killPlaneY);
        v("fallCheckY", fallCheckY);
        v("sawRadius", sawRadius);
        v("sawThickness", sawThickness);
        v("sawHeight", sawHeight);
        v("sawSlide", sawSlide);
        v("sawSpeed", sawSpeed);
        v("narrowSawSlide", narrowSawSlide);
        v("narrowSawSpeed", narrowSawSpeed);
        v("pillarRadius", pillarRadius);
        v("pillarHeight", pillarHeight);
        v("pillarSlide", pillarSlide);
        v("pillarSpeed", pillarSpeed);
        v("padWidth", padWidth);
        v("padDepth", padDepth);
        v("padInner", padInner);
        v("padForce", padForce);
        v("padLift", padLift);
        v("playerSpeed", playerSpeed);
        v("playerHp", playerHp);
        v("gravity", gravity);
        v("runnerRadius", runnerRadius);
        v("runnerHeight", runnerHeight);
        v("playerStart", playerStart);
        v("cameraRig", cameraRig);
        v("posStart", posStart);
        v("rotStart", rotStart);
        v("posPlay", posPlay);
        v("rotPlay", rotPlay);
        v("cameraSpeed", cameraSpeed);
        v("cameraFieldOfView", cameraFieldOfView);
        v("floorA", floorA);
        v("floorB", floorB);
        v("edgeColor", edgeColor);
        v("sky", sky);
        v("water", water);
        v("autopilotMargin", autopilotMargin);
        v("autopilotSlack", autopilotSlack);
    }

    // The block list of track `index` (0..2; anything else is the first).
    const std::vector<int>& Track(int index) const {
        if (index == 1) return track1;
        if (index == 2) return track2;
        return track0;
    }
};

}  // namespace game
