/*
 * Stores a local pose and derives the world matrix and rotation on demand. Setters write local
 * values and mark the subtree dirty; the next world read refreshes the ancestors, recomputes and
 * clears the flag. World setters convert into the parent's space and go through the local setters.
 * Re-parenting keeps the parent link, the parent's child list and the world's root lists in step.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

void Transform::MarkDirty() {
    // Set before the early return, so a reader that has cleared it sees this transform move again
    // even if no world value was read in between.
    hasChanged = true;
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* child : children_)
        child->MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Repeated products drift from unit length, and mat4_cast expects a unit quaternion.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation. With scale 2, no rotation and
        // position (5,0,0), the local point (1,0,0) lands at (7,0,0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        if (parent_ != nullptr) {
            // Reading through the parent cleans every ancestor first. MarkDirty's early return
            // depends on this: a clean transform never sits below a dirty one.
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    // Called only to refresh worldRotation_ when it is stale.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::SetPosition(Vec3 p) {
    if (parent_ == nullptr) {
        SetLocalPosition(p);
    } else {
        // Under an unrotated parent at (10,0,0) with scale 2, the world point (14,0,0) becomes the
        // local position (2,0,0).
        SetLocalPosition(Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f)));
    }
}

void Transform::SetRotation(Quat q) {
    if (parent_ == nullptr) {
        SetLocalRotation(q);
    } else {
        SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    }
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::lossyScale() const {
    // A plain product of the local scales up the chain. It ignores rotation, so below a rotated,
    // unevenly scaled parent it only approximates the true world scale.
    Vec3 scale = localScale_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        scale *= t->localScale_;
    return scale;
}

void Transform::Translate(Vec3 delta, Space space) {
    if (space == Space::Self) {
        // TransformDirection only rotates, so delta is a distance in world units whatever the
        // scale.
        SetPosition(position() + TransformDirection(delta));
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    const Quat q = QuatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        // A factor on the right turns about the object's own axes, one on the left about the
        // world's.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
    } else {
        SetRotation(AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::TransformVector(Vec3 v) const {
    // With w = 0 the translation drops out, while rotation and scale still apply.
    return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        // Without a slash the count is npos and the rest of the path is taken. "a/b" gives "a",
        // then "b".
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            // The first child with the name wins; if the rest of the path fails below it, a later
            // namesake is not tried.
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this transform and gives none.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* siblings = nullptr;
    std::vector<Transform*> roots;
    if (parent_ != nullptr) {
        siblings = &parent_->children_;
    } else {
        for (GameObject* r : owner_->scene().GetRootGameObjects())
            roots.push_back(&r->transform());
        siblings = &roots;
    }
    const auto it = std::find(siblings->begin(), siblings->end(), this);
    return it == siblings->end() ? 0 : static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        owner_->world().MoveRoot(*owner_, index);
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts positions after the removal: moving A to 2 in A, B, C gives B, C, A.
    // Clamping lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as its own child; SetParent uses that to
    // refuse itself as parent.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

void Transform::AttachTo(Transform* newParent, int index) {
    // Only links the two. The caller must have taken this out of its old parent or root list, and
    // must mark it dirty afterwards.
    parent_ = newParent;
    auto& siblings = newParent->children_;
    if (index < 0 || index > static_cast<int>(siblings.size())) {
        siblings.push_back(this);
    } else {
        siblings.insert(siblings.begin() + index, this);
    }
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Copied before relinking, because the cached matrix is recomputed under the new parent.
    const Mat4 world = localToWorldMatrix();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    World& w = owner_->world();
    if (parent_ == nullptr) {
        w.RemoveRoot(*owner_);
    } else {
        DetachFromParent();
    }
    if (newParent == nullptr) {
        w.AddRoot(*owner_);
    } else {
        AttachTo(newParent, -1);
    }

    if (worldPositionStays) {
        if (newParent == nullptr) {
            localPosition_ = Vec3(world[3]);
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        } else {
            localPosition_ =
                Vec3(glm::inverse(newParent->localToWorldMatrix()) * Vec4(Vec3(world[3]), 1.0f));
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRotation);
            // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
            localScale_ = worldScale / newParent->lossyScale();
        }
    }
    // With the flag set, MarkDirty would stop before reaching the children.
    dirty_ = false;
    MarkDirty();
    owner_->RefreshActiveInHierarchy();
}

void Transform::DetachChildren() {
    // Each SetParent takes the last child off the list, which ends the loop. Children A, B, C are
    // added to the roots as C, B, A.
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
