/*
 * Holds a pose as local values with a lazily filled world cache, plus links to parent and
 * children. Const world reads may fill the cache, walking up the parents, while setters invalidate
 * it downwards. GameObject and World are friends and may relink transforms directly, in which case
 * they must also mark them dirty.
 */
#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// Local values are stored; world values are derived and cached until something above changes.

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    // Parents, children and the owner's other users refer to a transform by address, so it can't
    // be copied.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // --- local values
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    // Derived from the quaternion, so the angles read back may differ from those set while
    // describing the same rotation.
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    void SetLocalPositionAndRotation(Vec3 p, Quat q);

    // --- world values
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);
    Vec3 lossyScale() const;
    // The reference is to the cache, whose content changes when the matrix is next derived after a
    // move. Copy it to keep a pose.
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    Vec3 forward() const { return rotation() * Vector3::forward; }
    Vec3 right() const { return rotation() * Vector3::right; }
    Vec3 up() const { return rotation() * Vector3::up; }
    void SetForward(Vec3 direction) { SetRotation(LookRotation(direction, Vector3::up)); }

    // --- movement
    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 worldUp = Vector3::up);
    void LookAt(const Transform& target, Vec3 worldUp = Vector3::up) {
        LookAt(target.position(), worldUp);
    }

    Vec3 TransformPoint(Vec3 p) const;
    // Rotates only, so length is kept. TransformVector also scales, and TransformPoint also adds
    // the position.
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 TransformVector(Vec3 v) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

    // --- hierarchy
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // This is the live list: re-parenting or adding a child while iterating it invalidates the
    // iteration. DetachChildren loops on the list being empty instead.
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    void DetachChildren();

    // Set whenever this transform or one above it moves; readers clear it.
    bool hasChanged = true;

  private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void AttachTo(Transform* newParent, int index);
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    // Sibling order. This list and each child's parent_ must agree, so both are changed together
    // in AttachTo and DetachFromParent.
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // World cache, mutable so that const reads can fill it. It is valid only while dirty_ is
    // false.
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    // Starts true so the first read derives the cache. While it is false, every ancestor's flag
    // must be false too.
    mutable bool dirty_ = true;
};

}  // namespace engine
