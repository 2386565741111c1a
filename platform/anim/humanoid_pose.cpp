/*
 * Turns humanoid poses, given as angles per bone, into rotations and root-space positions, and
 * offers helpers to build, blend and ground them. Solve walks the bone table from a bone up to the
 * hips and composes the transforms on the way back; the position and sole queries rest on it.
 */
#include "platform/anim/humanoid_pose.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The shoe's sole runs from the heel to the toe, kAnkleHeight below the ankle joint.
constexpr Vec3 kHeel{0, -HumanProportions::kAnkleHeight, -0.075f};
constexpr Vec3 kToe{0, -HumanProportions::kAnkleHeight, 0.175f};

// Converts degrees to radians and halves them in one step: 90 becomes pi / 4.
constexpr float kHalfDegToRad = 3.14159265358979323846f / 360.0f;

struct Joint {
    Vec3 position;
    Quat rotation;
};

// Position and rotation of a bone in root space, walking down from the hips.
Joint Solve(const HumanPose& pose, HumanBone bone) {
    const HumanBoneInfo& info = HumanBoneOf(bone);
    const Quat local = PoseRotation(pose[bone]);
    // Ends the recursion. Hips names itself as parent, so without this check it would never stop.
    // The offset added here shifts every bone alike.
    if (bone == HumanBone::Hips) return {info.restOffset + pose.hipsOffset, local};
    const Joint parent = Solve(pose, info.parent);
    return {parent.position + parent.rotation * info.restOffset, parent.rotation * local};
}

}  // namespace

Quat PoseRotation(Vec3 degrees) {
    // Ry * Rx * Rz multiplied out with half-angle sines and cosines.
    const float hx = degrees.x * kHalfDegToRad;
    const float hy = degrees.y * kHalfDegToRad;
    const float hz = degrees.z * kHalfDegToRad;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // The scalar part comes first: 90 degrees about x gives about (0.707, 0.707, 0, 0).
    return Quat(cy * cx * cz + sy * sx * sz, cz * cy * sx + cx * sy * sz,
                cz * cx * sy - cy * sx * sz, cy * cx * sz - cz * sy * sx);
}

HumanPose MakePose(std::initializer_list<std::pair<HumanBone, Vec3>> bones, Vec3 hipsOffset) {
    HumanPose pose;
    // A bone listed twice takes its last angles.
    for (const auto& [bone, angles] : bones)
        pose[bone] = angles;
    pose.hipsOffset = hipsOffset;
    return pose;
}

HumanPose LerpPose(const HumanPose& a, const HumanPose& b, float w) {
    HumanPose out;
    for (std::size_t i = 0; i < out.euler.size(); ++i)
        out.euler[i] = a.euler[i] + (b.euler[i] - a.euler[i]) * w;
    out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * w;
    return out;
}

Vec3 BonePosition(const HumanPose& pose, HumanBone bone) {
    return Solve(pose, bone).position;
}

float LowestSoleHeight(const HumanPose& pose) {
    float lowest = 1e9f;
    for (HumanBone foot : {HumanBone::LeftFoot, HumanBone::RightFoot}) {
        const Joint ankle = Solve(pose, foot);
        // The sole is a straight line, so its lowest point is the heel or the toe, however the
        // foot is tilted.
        lowest = std::min({lowest, (ankle.position + ankle.rotation * kHeel).y,
                           (ankle.position + ankle.rotation * kToe).y});
    }
    return lowest;
}

void PlantFeet(HumanPose& pose) {
    // Works in both directions: soles at 0.05 lower the hips by 0.05, soles at -0.05 raise them.
    // Set the angles first, as later changes can move the feet off the ground again.
    pose.hipsOffset.y -= LowestSoleHeight(pose);
}

}  // namespace engine
