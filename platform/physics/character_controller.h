#pragma once
// A capsule mover driven by game code: Move sweeps the capsule through static and kinematic
// colliders and slides along what it meets (walls, slopes, ceilings), stepping up ledges lower
// than stepOffset. It never turns with its Transform (the capsule stays upright), is never part
// of a Rigidbody, pushes dynamic bodies only through the simulation, and sets off triggers
// like any collider.

#include <cstdint>

#include "platform/physics/collider.h"

namespace engine {

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool HasAny(CollisionFlags set, CollisionFlags flags) {
    return (set & flags) != CollisionFlags::None;
}

class CharacterController : public Collider {
  public:
    CharacterController();

    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Full height, caps included.
    float height() const { return height_; }
    void SetHeight(float height);

    float slopeLimit = 45.0f;  // degrees: steeper surfaces are walls
    float stepOffset = 0.3f;   // ledges up to this high are climbed
    float skinWidth = 0.02f;   // gap kept between the capsule and what it touches

    // Moves by `motion` (world units, this call); a disabled controller does not move.
    CollisionFlags Move(Vec3 motion);
    // Moves at `speed` (units per second, y ignored) for this frame or step, adding gravity;
    // returns isGrounded.
    bool SimpleMove(Vec3 speed);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Velocity of the last Move.
    Vec3 velocity() const { return velocity_; }

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    bool IsCharacterMover() const override { return true; }

  private:
    struct SweepHit;
    bool Sweep(Vec3 from, Vec3 motion, SweepHit& hit) const;
    // One try at the move, climbing by `climb` first; returns where it ends.
    Vec3 Attempt(Vec3 start, Vec3 motion, float climb, CollisionFlags& flags) const;
    Vec3 Slide(Vec3 position, Vec3 motion, bool stopOnWalkable, float highestLedge,
               CollisionFlags& flags) const;
    bool WalkableBelow(Vec3 contact, Vec3 pivot, float highestLedge) const;
    Vec3 CapsuleCentre(Vec3 pivot) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0};
    float fallSpeed_ = 0.0f;  // SimpleMove's gathered gravity
};

}  // namespace engine
