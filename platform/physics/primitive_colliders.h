#pragma once
// Box, sphere and capsule colliders. Sizes are in the object's local units: the Transform's
// lossy scale stretches a box per axis, and a sphere or a capsule's radius by the largest
// scale across it.

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

  private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
};

// A capsule along a local axis: 0 = x, 1 = y, 2 = z. `height` is the full length, caps included.
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Capsule shape shared by CapsuleCollider and the character mover.
std::unique_ptr<btCollisionShape> MakeCapsuleShape(float radius, float height, int axis,
                                                   Vec3 scale);

}  // namespace engine
