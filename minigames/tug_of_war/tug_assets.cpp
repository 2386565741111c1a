/*
 * Synthesises the game's sounds and builds the animator controller its figures use, so neither has
 * to be loaded from asset files here. TugClip picks a recipe by name, renders it into samples,
 * wraps them in a clip and keeps it for later requests. The recipes layer tones and filtered noise
 * with MixInto, whose last argument is the layer's start in seconds. TugAnimatorController
 * registers the shared and the two extra pose clips before it binds states to them, and both steps
 * happen once.
 */
#include "minigames/tug_of_war/tug_assets.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/anim/humanoid_controller.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace game::tug {

namespace {

using namespace engine::Synth;
using Samples = std::vector<float>;
using B = engine::HumanBone;

// One full turn in radians, so sin(kTau * t / period) repeats every `period` seconds.
constexpr float kTau = 6.28318530718f;

// A short triangle blip falling from 520 to 300 Hz, with a 0.03 s burst of high-passed noise at
// its start to give the tap its click.
Samples Tap() {
    Samples out = RenderTone({.waveform = Waveform::Triangle,
                              .frequency = 520.0f,
                              .endFrequency = 300.0f,
                              .duration = 0.07f,
                              .amplitude = 0.45f,
                              .envelope = {0.001f, 0.0f, 1.0f, 0.02f},
                              .decayPerSecond = 40.0f});
    MixInto(out,
            RenderNoise({.duration = 0.03f,
                         .amplitude = 0.2f,
                         .envelope = {0.0005f, 0.0f, 1.0f, 0.01f},
                         .decayPerSecond = 120.0f,
                         .highPassHz = 1500.0f,
                         .seed = 5}),
            0.0f);
    return out;
}

Samples Warning() {
    Samples out;
    for (int i = 0; i < 2; ++i) {
        MixInto(out,
                RenderTone({.waveform = Waveform::Square,
                            .frequency = 220.0f,
                            .endFrequency = 180.0f,
                            .duration = 0.14f,
                            .amplitude = 0.22f,
                            .envelope = {0.003f, 0.02f, 0.8f, 0.03f}}),
                0.17f * static_cast<float>(i));
    }
    return out;
}

// A wavering saw tone gliding from `from` to `to` hertz, with breathy pink noise of the same 0.9 s
// length under it. The seed gives each voice its own noise, so the two screams differ in more than
// pitch.
Samples Scream(float from, float to, std::uint32_t seed) {
    Samples out = RenderTone({.waveform = Waveform::Saw,
                              .frequency = from,
                              .endFrequency = to,
                              .duration = 0.9f,
                              .amplitude = 0.28f,
                              .envelope = {0.03f, 0.1f, 0.8f, 0.3f},
                              .vibratoHz = 7.0f,
                              .vibratoSemitones = 0.6f});
    MixInto(out,
            RenderNoise({.colour = NoiseColour::Pink,
                         .duration = 0.9f,
                         .amplitude = 0.08f,
                         .envelope = {0.03f, 0.1f, 0.7f, 0.3f},
                         .lowPassHz = 3000.0f,
                         .seed = seed}),
            0.0f);
    return out;
}

Samples Blade() {
    // A rushing slide and the clang of the blade meeting its stop.
    Samples out = RenderNoise({.duration = 0.5f,
                               .amplitude = 0.35f,
                               .envelope = {0.2f, 0.0f, 1.0f, 0.05f},
                               .lowPassHz = 800.0f,
                               .lowPassEndHz = 6000.0f,
                               .seed = 17});
    // Both clang tones start at 0.5 s, exactly when the slide ends. A change to the slide's
    // duration has to be made in both offsets too, or the clang will overlap it or lag behind.
    MixInto(out,
            RenderTone({.waveform = Waveform::Square,
                        .frequency = 1250.0f,
                        .duration = 0.6f,
                        .amplitude = 0.25f,
                        .envelope = {0.001f, 0.0f, 1.0f, 0.2f},
                        .decayPerSecond = 9.0f}),
            0.5f);
    MixInto(out,
            RenderTone({.waveform = Waveform::Sine,
                        .frequency = 1870.0f,
                        .duration = 0.6f,
                        .amplitude = 0.2f,
                        .envelope = {0.001f, 0.0f, 1.0f, 0.2f},
                        .decayPerSecond = 7.0f}),
            0.5f);
    return out;
}

Samples Thud() {
    Samples out = RenderTone({.waveform = Waveform::Sine,
                              .frequency = 110.0f,
                              .endFrequency = 45.0f,
                              .duration = 0.35f,
                              .amplitude = 0.8f,
                              .envelope = {0.002f, 0.0f, 1.0f, 0.1f},
                              .decayPerSecond = 10.0f});
    MixInto(out,
            RenderNoise({.duration = 0.12f,
                         .amplitude = 0.3f,
                         .envelope = {0.001f, 0.0f, 1.0f, 0.05f},
                         .lowPassHz = 900.0f,
                         .seed = 23}),
            0.0f);
    return out;
}

Samples Drums() {
    // Two bars of a heave rhythm at 120 beats a minute: low drum on the beats, a clap on the
    // offbeats of the second and fourth, a shaker in eighths.
    constexpr float kBeat = 0.5f;
    // Eight beats of 0.5 s make 4 s of silence for the parts to be mixed into.
    Samples out(SamplesFor(8 * kBeat), 0.0f);
    const Samples low = RenderTone({.waveform = Waveform::Sine,
                                    .frequency = 95.0f,
                                    .endFrequency = 50.0f,
                                    .duration = 0.3f,
                                    .amplitude = 0.6f,
                                    .envelope = {0.002f, 0.0f, 1.0f, 0.1f},
                                    .decayPerSecond = 9.0f});
    const Samples clap = RenderNoise({.duration = 0.15f,
                                      .amplitude = 0.3f,
                                      .envelope = {0.001f, 0.0f, 1.0f, 0.08f},
                                      .decayPerSecond = 25.0f,
                                      .lowPassHz = 5000.0f,
                                      .highPassHz = 900.0f,
                                      .seed = 3});
    const Samples shaker = RenderNoise({.duration = 0.05f,
                                        .amplitude = 0.08f,
                                        .envelope = {0.001f, 0.0f, 1.0f, 0.03f},
                                        .highPassHz = 5000.0f,
                                        .seed = 9});
    for (int beat = 0; beat < 8; ++beat) {
        const float at = kBeat * static_cast<float>(beat);
        MixInto(out, low, at);
        // Beats count from 0, so the odd ones are the second and fourth of each bar.
        if (beat % 2 == 1) MixInto(out, clap, at);
        // Half a beat late, between the drums: the first shake is at 0.25 s and the last at 3.75
        // s, ending at 3.8 s, inside the loop.
        MixInto(out, shaker, at + 0.5f * kBeat);
    }
    // Eight notes of one beat each fill the same 4 s; a changed melody must still add up to eight
    // beats to stay in step with the drums.
    const Samples bass = RenderMelody(ParseNotes("E2:1 E2:1 G2:1 A2:1 E2:1 E2:1 D2:1 B1:1", kBeat),
                                      {.waveform = Waveform::Triangle, .amplitude = 0.25f});
    MixInto(out, bass, 0.0f);
    // Cuts off whatever a layer's tail added past 4 s, since extra samples would make the looping
    // track stumble at each repeat.
    out.resize(SamplesFor(8 * kBeat));
    // Comes after all the mixing because the layers add up: drum, clap and bass alone have
    // amplitudes of 0.6 + 0.3 + 0.25 = 1.15.
    LimitPeak(out, 0.9f);
    return out;
}

// --- poses the shared clips lack

// Dragged forward: leaning far back on the rope, feet skidding in small steps.
void Dragged(float t, engine::HumanPose& p) {
    // The lean and skid below are offsets added to the shared pull pose, so that pose has to be
    // written first.
    if (const engine::HumanoidClipInfo* pull = engine::FindHumanoidClip("Pull")) {
        pull->pose(t, p);
    }
    // The legs swing in opposition with a 0.5 s period: at t = 0.125, s is 1, and the left thigh
    // gets -12 and the right +12. Two whole swings fit the clip's 1 s, so this motion meets itself
    // at the loop.
    const float s = std::sin(kTau * t / 0.5f);
    p[B::Spine].x -= 10;
    p[B::LeftUpperLeg].x += -12 * s;
    p[B::RightUpperLeg].x += 12 * s;
    p[B::Head].x += 5;
    // Last, because it has to work from the final leg angles.
    engine::PlantFeet(p);
}

// Hanging from the rope: both arms straight up, legs dangling and kicking a little.
void Hang(float t, engine::HumanPose& p) {
    // A 0.9 s kick, twice in the 1.8 s clip, so the loop closes smoothly. At t = 0.225, k is 1:
    // the thighs stand at 2 and -22 and the knees at 28 and 12. The feet are off the ground, so
    // they are not planted as in Dragged.
    const float k = std::sin(kTau * t / 0.9f);
    p[B::LeftUpperArm] = {-170, 0, -8};
    p[B::RightUpperArm] = {-170, 0, 8};
    p[B::LeftLowerArm] = {-5, 0, 0};
    p[B::RightLowerArm] = {-5, 0, 0};
    p[B::LeftUpperLeg] = {-10 + 12 * k, 0, -4};
    p[B::RightUpperLeg] = {-10 - 12 * k, 0, 4};
    p[B::LeftLowerLeg] = {20 + 8 * k, 0, 0};
    p[B::RightLowerLeg] = {20 - 8 * k, 0, 0};
    p[B::Head].x = -20;
}

// The static's initialiser runs on the first call only, so repeated calls do not register the
// clips again. The lengths given here must stay whole multiples of the periods used in the pose
// functions.
void RegisterPoses() {
    static const bool done = [] {
        engine::RegisterHumanoidClips();
        engine::ClipLibrary::Register(
            std::make_shared<engine::HumanoidClip>("TugDragged", 1.0f, true, Dragged));
        engine::ClipLibrary::Register(
            std::make_shared<engine::HumanoidClip>("TugHang", 1.8f, true, Hang));
        return true;
    }();
    (void)done;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> TugClip(std::string_view name) {
    // The transparent comparator lets find take the string_view directly, so a repeated request
    // builds no string.
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    Samples samples;
    if (name == "tug_tap") {
        samples = Tap();
    } else if (name == "tug_warning") {
        samples = Warning();
    } else if (name == "tug_scream_a") {
        samples = Scream(620.0f, 260.0f, 31);
    } else if (name == "tug_scream_b") {
        samples = Scream(480.0f, 190.0f, 37);
    } else if (name == "tug_blade") {
        samples = Blade();
    } else if (name == "tug_thud") {
        samples = Thud();
    } else if (name == "tug_drums") {
        samples = Drums();
    } else {
        // Leaves before anything is stored, so an unknown name adds no entry to the map.
        return nullptr;
    }
    auto clip = engine::AudioClip::Create(std::string(name), std::move(samples));
    made.emplace(std::string(name), clip);
    return clip;
}

std::shared_ptr<const engine::AnimatorController> TugAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        // The table below names TugDragged and TugHang, so they are registered before the
        // controller is built.
        RegisterPoses();
        // Row order is priority: a figure with both Win and Slip set shows Win. Place a new state
        // by what it must override, and keep the idle row's name equal to the default passed
        // below.
        static constexpr engine::HumanoidStateBinding kStates[] = {
            {"Die", "Dead", "Die", 0.1f},
            {"Fall", "Fall", "Fall", 0.15f},
            {"Dance", "Dance", "Dance", 0.2f},
            {"Win", "Win", "Win", 0.2f},
            {"Slip", "Stumble", "Slip", 0.1f},
            {"Step", "TugDragged", "Step", 0.15f},
            {"Start", "Pull", "Start", 0.2f},
            {"Hang", "TugHang", "Hang", 0.1f},
            {"Idle_InGame", "Idle_InGame", "", 0.2f},
        };
        return std::shared_ptr<const engine::AnimatorController>(
            engine::BuildHumanoidBoolController("TugOfWar", kStates, "Idle_InGame"));
    }();
    return controller;
}

}  // namespace game::tug
