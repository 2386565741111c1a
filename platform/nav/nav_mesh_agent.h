#pragma once
// A character that walks the navmesh: give it a destination and the crowd steers it there along
// the shortest path, avoiding other agents. Its Transform follows the simulated position each
// frame (unless updatePosition is off) and turns toward the way it moves (updateRotation).
//
// Enabling adds it to the crowd at its Transform's position, snapped to the mesh; disabling
// takes it out. An agent enabled before a navmesh exists waits and joins once one is baked.
// Anything else that moves the Transform (a push, a physics body) is taken into the agent on the
// next update as a move along the mesh surface, like Move(); Warp() is the way to teleport.

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {

class NavMeshSystem;

class NavMeshAgent : public Behaviour {
  public:
    // --- steering, read by the crowd on every update
    float speed = 3.5f;             // most speed along the path, m/s
    float angularSpeed = 120.0f;    // most turn rate, degrees/s
    float acceleration = 8.0f;      // m/s²; also how hard it brakes
    float stoppingDistance = 0.0f;  // brakes once this close to the destination
    float radius = 0.5f;            // for avoidance; the mesh itself is baked for one radius
    float height = 2.0f;
    float baseOffset = 0.0f;  // height of the Transform's pivot above the mesh surface
    bool isStopped = false;   // brakes to a halt, keeping its destination and path
    bool updatePosition = true;
    bool updateRotation = true;

    // Sets where to go (snapped to the mesh). False when no mesh point lies near the target.
    // Before the agent has joined a crowd the destination is kept and asked for on joining.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    // Teleports onto the mesh point nearest `position`, keeping the destination. False (and no
    // move) when no mesh point lies near it.
    bool Warp(Vec3 position);
    // Displaces the agent along the mesh surface (walls stop it) without changing its
    // destination: for pushes and knockback.
    void Move(Vec3 offset);

    // Path length left to the destination; infinity while the path is still being searched,
    // 0 without a destination.
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }
    // Overrides the current velocity; steering then accelerates back toward the path.
    void SetVelocity(Vec3 value);
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const;
    // The simulated position on the mesh (the Transform's, less baseOffset, when it follows).
    Vec3 nextPosition() const { return position_; }

    ~NavMeshAgent() override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMeshSystem;

    NavMeshSystem* system_ = nullptr;
    int crowdIndex_ = -1;  // slot in the crowd; -1 while waiting or disabled
    int listIndex_ = -1;   // slot in the system's agent list
    bool hasDestination_ = false;
    bool warnedOffMesh_ = false;
    Vec3 destination_{0, 0, 0};
    Vec3 position_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    Vec3 lastWritten_{0, 0, 0};  // Transform position this layer last set
};

}  // namespace engine
