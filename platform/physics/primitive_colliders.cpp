/*
 * Turns box, sphere and capsule settings into Bullet shapes. Each setter stores its value and then
 * calls ShapeChanged, while MakeShape reads the stored sizes and applies the scale it is given.
 * Signs are dropped and tiny sizes raised to a floor, so a mirrored or zero scale still gives a
 * shape of positive size. Capsules go through one free function, which ragdoll parts use too.
 */
#include "platform/physics/primitive_colliders.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {
namespace {

constexpr float kMinimumExtent = 1e-4f;

Vec3 Magnitudes(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

}  // namespace

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    // Bullet takes half extents: size (2, 1, 0) at scale 1 gives (1, 0.5, 0.0001), the floor
    // replacing the flat side.
    const Vec3 half = glm::max(Magnitudes(size_ * scale) * 0.5f, Vec3(kMinimumExtent));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside a box; a thin box must not have a margin larger than itself.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    const Vec3 s = Magnitudes(scale);
    const float r = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), kMinimumExtent);
    return std::make_unique<btSphereShape>(r);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider::SetDirection: axis {} is not 0, 1 or 2", axis);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
    return MakeCapsuleShape(radius_, height_, direction_, scale);
}

// `axis` indexes the scale directly, so it must be 0, 1 or 2. Bullet wants the length between the
// cap centres: radius 0.5 and height 2 along y at scale (2, 3, 1) give r = 0.5 * 2 = 1 and a
// cylinder of 2 * 3 - 2 * 1 = 4.
std::unique_ptr<btCollisionShape> MakeCapsuleShape(float radius, float height, int axis,
                                                   Vec3 scale) {
    const Vec3 s = Magnitudes(scale);
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(std::abs(radius) * across, kMinimumExtent);
    // A capsule shorter than its two caps is a sphere.
    const float cylinder = std::max(std::abs(height) * along - 2.0f * r, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace engine
