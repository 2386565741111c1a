/*
 * Converts between world, viewport and screen space for a perspective camera and supplies its view
 * and projection matrices. The screen methods scale by the screen size and hand over to the
 * viewport ones, where (0, 0) and (1, 1) are opposite corners. Cameras are registered while
 * enabled, which is where main looks for one.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/render/component_registry.h"

namespace engine {
namespace {

// Tangent of half the vertical field of view.
float HalfHeightAtUnitDistance(float fieldOfView) {
    return std::tan(glm::radians(fieldOfView) * 0.5f);
}

}  // namespace

Camera::~Camera() {
    ComponentRegistry<Camera>::Remove(registrySlot_, true);
}

// The first registered camera tagged MainCamera wins, then the first of any tag; null when none is
// registered.
Camera* Camera::main() {
    const auto& all = ComponentRegistry<Camera>::All();
    for (const auto& entry : all) {
        if (entry.item->gameObject().CompareTag("MainCamera")) return entry.item;
    }
    return all.empty() ? nullptr : all.front().item;
}

float Camera::aspect() const {
    // Falls back to a square view while the screen has no height, avoiding a division by zero.
    return Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // Camera pose without scale, inverted; then z is flipped so that the camera's forward (+z
    // in our frame) becomes GL's -z.
    const Transform& t = transform();
    const Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(Vec2 viewportPoint) const {
    const float h = HalfHeightAtUnitDistance(fieldOfView);
    // A point on the plane one unit ahead: with a 90 degree field of view and aspect 1, viewport
    // (1, 0.5) gives (1, 0, 1).
    const Vec3 local((viewportPoint.x * 2.0f - 1.0f) * h * aspect(),
                     (viewportPoint.y * 2.0f - 1.0f) * h, 1.0f);
    const Transform& t = transform();
    const Vec3 direction = glm::normalize(t.rotation() * local);
    // Start on the near plane, as touch picking expects.
    return {t.position() + t.rotation() * (local * nearClipPlane), direction};
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    return ViewportPointToRay(
        {screenPoint.x / float(Screen::width()), screenPoint.y / float(Screen::height())});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float h = HalfHeightAtUnitDistance(fieldOfView);
    // Points on the camera plane have no projection; keep them finite.
    const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    // With a 90 degree field of view and aspect 2, local (1, 0, 2) gives x = 0.25 * 0.5 + 0.5 =
    // 0.625. The returned z is the unclamped depth, negative behind the camera.
    return {(local.x / (depth * h * aspect())) * 0.5f + 0.5f, (local.y / (depth * h)) * 0.5f + 0.5f,
            local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * float(Screen::width()), v.y * float(Screen::height()), v.z};
}

// Undoes WorldToViewportPoint. The z given is depth along the camera's forward axis, not distance
// from it: in the same setup (0.625, 0.5, 2) leads back to local (1, 0, 2).
Vec3 Camera::ViewportToWorldPoint(Vec3 viewportPoint) const {
    const float h = HalfHeightAtUnitDistance(fieldOfView);
    const Vec3 local((viewportPoint.x * 2.0f - 1.0f) * h * aspect() * viewportPoint.z,
                     (viewportPoint.y * 2.0f - 1.0f) * h * viewportPoint.z, viewportPoint.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    return ViewportToWorldPoint({screenPoint.x / float(Screen::width()),
                                 screenPoint.y / float(Screen::height()), screenPoint.z});
}

void Camera::OnEnable() {
    ComponentRegistry<Camera>::Add(*this, registrySlot_);
}

void Camera::OnDisable() {
    ComponentRegistry<Camera>::Remove(registrySlot_, true);
}

}  // namespace engine
