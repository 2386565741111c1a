#pragma once
// What a collision callback receives: the other collider, its body and object, and the contacts.

#include <array>
#include <span>

#include "platform/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0};
    // Points away from the other collider, toward the one receiving the callback.
    Vec3 normal{0};
    float separation = 0;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other's body, or null for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // This body's velocity minus the other's, both taken before the step that made the contact.
    Vec3 relativeVelocity{0};
    std::array<ContactPoint, kMaxContacts> contactBuffer{};
    int contactCount = 0;

    std::span<const ContactPoint> contacts() const {
        return {contactBuffer.data(), static_cast<std::size_t>(contactCount)};
    }
    const ContactPoint& GetContact(int index) const { return contactBuffer[index]; }
};

}  // namespace engine
