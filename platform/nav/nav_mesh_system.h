#pragma once
// The navigation service of a run: owns the baked navmesh and the crowd that steers every
// NavMeshAgent over it. Once per frame, in the AfterUpdate phase (after game Updates have set
// destinations, before LateUpdate cameras look), it advances the crowd by the frame's game time
// and writes each agent's position and turn to its Transform. At time scale 0 nothing moves.
//
// Baking: a scene builder that uses navigation calls BakeScene() once the scene's static objects
// (with their NavMeshSource components) exist. Agents enabled before a navmesh exists wait and
// join the crowd as soon as one is baked. A new bake replaces the previous mesh and moves every
// agent onto it.

#include <array>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_geometry.h"
#include "platform/nav/nav_mesh_settings.h"

class dtCrowd;

namespace engine {

class NavMeshAgent;

class NavMeshSystem : public Subsystem {
  public:
    static constexpr int kMaxAgents = 128;
    // Largest agent radius the crowd plans its neighbour searches for.
    static constexpr float kMaxAgentRadius = 2.0f;
    // Order of the crowd update among the AfterUpdate hooks.
    static constexpr int kHookOrder = -100;

    // Emplaces the system (or returns the one already there) and joins the frame.
    static NavMeshSystem& Install(Engine& engine);
    explicit NavMeshSystem(Engine& engine);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    // Settings of the next bake.
    NavMeshBuildSettings settings;

    // Bakes the enabled NavMeshSources of the active scene's active objects. On failure (logged)
    // the system is left without a navmesh and agents wait.
    bool BakeScene();
    // Bakes the given geometry (same failure rule).
    bool Bake(const NavMeshGeometry& geometry);
    // Adopts a mesh made elsewhere (null clears).
    void SetNavMesh(std::unique_ptr<NavMesh> mesh);
    void Clear() { SetNavMesh(nullptr); }

    const NavMesh* navMesh() const { return mesh_.get(); }
    bool hasNavMesh() const { return mesh_ != nullptr; }
    int agentCount() const { return static_cast<int>(agents_.size()); }  // enabled agents
    int crowdAgentCount() const { return static_cast<int>(agents_.size()) - waitingCount_; }

    // Advances the crowd by `deltaTime` seconds of game time (the frame hook calls it).
    void Step(float deltaTime);

  private:
    friend class NavMeshAgent;

    // --- called by NavMeshAgent
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vec3 position);
    void Move(NavMeshAgent& agent, Vec3 offset);
    void SetVelocity(NavMeshAgent& agent, Vec3 velocity);
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    bool IsOnNavMesh(const NavMeshAgent& agent) const;

    bool Join(NavMeshAgent& agent);
    void JoinWaiting();
    void LeaveCrowd(NavMeshAgent& agent);
    void ApplySettings(NavMeshAgent& agent);
    void TakeExternalMotion(NavMeshAgent& agent);
    void WriteBack(NavMeshAgent& agent, float deltaTime);
    void PlaceTransform(NavMeshAgent& agent);
    bool Arrived(const NavMeshAgent& agent) const;

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    Engine& engine_;
    HookId hook_ = 0;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<NavMeshAgent*> agents_;  // every enabled agent, in the crowd or waiting
    int waitingCount_ = 0;
};

}  // namespace engine
