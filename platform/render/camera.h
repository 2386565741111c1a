#pragma once
// A perspective camera looking along its transform's forward (+z), with +x to its right and +y
// up. Screen points are pixels of engine::Screen with the origin at the bottom left; viewport
// points are the same in 0..1.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/render/ray.h"

namespace engine {

class Camera : public Behaviour {
  public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first enabled camera tagged "MainCamera", else the first enabled camera, or nullptr.
    static Camera* main();

    float aspect() const;  // of engine::Screen
    // World to GL eye space (looking down -z) and eye to clip space.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    // A ray from the near plane through the screen point.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    Ray ViewportPointToRay(Vec2 viewportPoint) const;
    // x, y in pixels (bottom-left origin); z the distance in front of the camera along its
    // forward (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // Inverse of the above: z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    int registrySlot_ = -1;
};

}  // namespace engine
