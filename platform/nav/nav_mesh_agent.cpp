/*
 * Keeps an agent's destination and velocity and passes the actual work to NavMeshSystem. OnEnable
 * registers the agent and OnDisable takes it out, but system_ stays set after that, so calls that
 * need a registered agent also check listIndex_.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_system.h"

namespace engine {

NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(*this);  // no-op once OnDisable has run
}

void NavMeshAgent::OnEnable() {
    system_ = &NavMeshSystem::Install(world().engine());
    system_->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(*this);
    // Like a fresh agent, a re-enabled one waits for a new destination.
    hasDestination_ = false;
    velocity_ = Vec3(0.0f);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!system_ || listIndex_ < 0) return false;  // disabled agents take no destination
    // Game code often sets the same destination every step: keep the path instead of replanning.
    constexpr float kSameTarget = 1e-3f;
    // A target within 1 mm of the current one is taken as the same, but only while a path exists
    // or is being searched; otherwise the request is made again.
    if (hasDestination_ && glm::distance(target, destination_) < kSameTarget &&
        (hasPath() || pathPending())) {
        return true;
    }
    const Vec3 previous = destination_;
    const bool had = hasDestination_;
    destination_ = target;
    hasDestination_ = true;
    // The call takes no target, so the new destination has to be stored in the agent beforehand.
    // On refusal the old values go back, and the agent keeps the destination it had.
    if (!system_->RequestDestination(*this)) {
        destination_ = previous;
        hasDestination_ = had;
        return false;
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    // The same call serves to cancel, since hasDestination_ is already false when it is made.
    if (system_) system_->RequestDestination(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
    return system_ && listIndex_ >= 0 && system_->Warp(*this, position);
}

void NavMeshAgent::Move(Vec3 offset) {
    if (system_ && listIndex_ >= 0) system_->Move(*this, offset);
}

float NavMeshAgent::remainingDistance() const {
    // Tested first, so an agent with no destination reports 0 even if it was never enabled.
    if (!hasDestination_) return 0.0f;
    if (!system_) return std::numeric_limits<float>::infinity();
    return system_->RemainingDistance(*this);
}

void NavMeshAgent::SetVelocity(Vec3 value) {
    if (system_ && listIndex_ >= 0) system_->SetVelocity(*this, value);
}

bool NavMeshAgent::hasPath() const {
    return hasDestination_ && system_ && system_->HasPath(*this);
}

bool NavMeshAgent::pathPending() const {
    return hasDestination_ && system_ && system_->PathPending(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
    return system_ && system_->IsOnNavMesh(*this);
}

}  // namespace engine
