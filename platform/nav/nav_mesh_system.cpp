/*
 * Drives a Detour crowd over the current navmesh and carries the results back to Transforms. A
 * hook runs Step after each update: waiting agents try to join, outside moves and changed settings
 * go into the crowd, the crowd advances, and WriteBack copies out position and heading. A
 * registered agent is in agents_, and it is in the crowd only while crowdIndex_ is zero or more;
 * waitingCount_ counts the others. SetNavMesh replaces mesh and crowd together, because a crowd is
 * tied to its mesh.
 */
#include "platform/nav/nav_mesh_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/detour_vec.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_source.h"

namespace engine {

using nav_detail::FromDetour;
using nav_detail::ToDetour;

namespace {

// Long frames are split so collisions between agents stay resolved.
constexpr float kMaxSubstep = 1.0f / 30.0f;
constexpr int kMaxSubsteps = 10;
// Below this speed an agent keeps its heading instead of turning toward jitter.
constexpr float kTurnMinSpeed = 0.1f;
// A Transform further than this from where the crowd put it was moved by something else.
constexpr float kExternalMoveEpsilon = 1e-4f;
constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                    DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                                    DT_CROWD_OPTIMIZE_TOPO;
constexpr float kSeparationWeight = 2.0f;

// Written as a negated comparison so that a NaN speed brakes too, as do zero and negative ones.
bool IsBraking(const NavMeshAgent& agent) {
    return agent.isStopped || !(agent.speed > 0.0f);
}

// A braking agent asks for no speed; avoidance is off then, as it has no speed to share out.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, bool braking) {
    dtCrowdAgentParams p{};
    // The crowd is initialised for radii up to kMaxAgentRadius, so larger ones are cut to it. The
    // lower limit keeps the two ranges below above zero.
    p.radius = std::clamp(agent.radius, 0.01f, NavMeshSystem::kMaxAgentRadius);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = braking ? 0.0f : agent.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 m around for neighbours and walls
    // and 15 m ahead for shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = kSeparationWeight;
    p.updateFlags = braking ? (kSteering & ~DT_CROWD_OBSTACLE_AVOIDANCE) : kSteering;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

// Compares only what ParamsOf takes from the agent. The ranges follow from the radius and the rest
// is constant; a new field that depends on the agent has to be added here, or its changes will not
// reach the crowd.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags;
}

// A missing or failed target counts as not searching, so PathPending turns false when a search
// fails.
bool IsSearching(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavMeshSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

// Can be called repeatedly: later calls return the system already in the engine.
NavMeshSystem& NavMeshSystem::Install(Engine& engine) {
    if (NavMeshSystem* existing = engine.Get<NavMeshSystem>()) return *existing;
    return engine.Emplace<NavMeshSystem>(engine);
}

NavMeshSystem::NavMeshSystem(Engine& engine) : engine_(engine) {
    agents_.reserve(kMaxAgents);
    // The hook captures this, so the destructor has to remove it before the object goes away.
    hook_ = engine_.AddHook(
        FramePhase::AfterUpdate, [this] { Step(engine_.clock().deltaTime()); }, kHookOrder);
}

NavMeshSystem::~NavMeshSystem() {
    engine_.RemoveHook(hook_);
    // Agents may outlive the system, so their link and indices are cleared to stop them from using
    // it.
    for (NavMeshAgent* agent : agents_) {
        agent->system_ = nullptr;
        agent->crowdIndex_ = -1;
        agent->listIndex_ = -1;
    }
}

// --- baking

bool NavMeshSystem::BakeScene() {
    NavMeshGeometry geometry;
    std::vector<NavMeshSource*> sources;
    for (GameObject* root : engine_.world().activeScene().GetRootGameObjects()) {
        root->GetComponentsInChildren<NavMeshSource>(sources);
    }
    for (const NavMeshSource* source : sources) {
        if (source->enabled()) source->AppendTo(geometry);
    }
    if (geometry.empty()) {
        Log::Error("NavMeshSystem: scene '{}' has no enabled NavMeshSource to bake",
                   engine_.world().activeScene().name());
        Clear();
        return false;
    }
    return Bake(geometry);
}

// A failed bake still goes to SetNavMesh, which drops the old mesh and sends its agents back to
// waiting.
bool NavMeshSystem::Bake(const NavMeshGeometry& geometry) {
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder::Build(geometry, settings);
    // Read before the move, which leaves the pointer null.
    const bool made = mesh != nullptr;
    SetNavMesh(std::move(mesh));
    return made;
}

void NavMeshSystem::SetNavMesh(std::unique_ptr<NavMesh> mesh) {
    // Crowd indices mean nothing in the next crowd, so the agents leave while the old one still
    // exists. Their destinations are kept, and Join asks for them again.
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0) LeaveCrowd(*agent);
    }
    // The crowd goes first because it holds a pointer to the mesh.
    crowd_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) return;

    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, &mesh_->detourMesh())) {
        Log::Error("NavMeshSystem: cannot make a crowd of {} agents", kMaxAgents);
        crowd_.reset();
        return;
    }
    // Adaptive velocity sampling of middling quality: good avoidance for a few dozen agents.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    // Slot 0 is the one ParamsOf selects through obstacleAvoidanceType.
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    JoinWaiting();
}

// --- the frame

void NavMeshSystem::Step(float deltaTime) {
    // A zero, negative or NaN delta skips the frame entirely, joining included. An outside move
    // made meanwhile is not lost, as lastWritten_ stays unchanged until the next full step.
    if (!crowd_ || !(deltaTime > 0.0f)) return;
    if (waitingCount_ > 0) JoinWaiting();
    // Outside moves come before settings, because the arrival test measures from the crowd's
    // position.
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        TakeExternalMotion(*agent);
        ApplySettings(*agent);
    }
    // A frame of 0.05 s becomes 2 steps of 0.025 s. A frame of 1 s would need 30 and is held to
    // 10, so each step grows to 0.1 s and no time is dropped.
    const int steps =
        std::clamp(static_cast<int>(std::ceil(deltaTime / kMaxSubstep)), 1, kMaxSubsteps);
    for (int i = 0; i < steps; ++i)
        crowd_->update(deltaTime / static_cast<float>(steps), nullptr);
    // Results are written once per frame, not per substep, so the turn in WriteBack uses the full
    // frame time.
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0) WriteBack(*agent, deltaTime);
    }
}

void NavMeshSystem::TakeExternalMotion(NavMeshAgent& agent) {
    if (!agent.updatePosition) return;
    // Measured against the last written value, not position_, which lacks the base offset. A
    // script that shifts the Transform by 1 m thus asks for a 1 m move along the mesh, and
    // PlaceTransform then puts the Transform where the mesh allowed it.
    const Vec3 delta = agent.transform().position() - agent.lastWritten_;
    if (glm::dot(delta, delta) > kExternalMoveEpsilon * kExternalMoveEpsilon) Move(agent, delta);
}

// The agent's fields are polled each frame, so a change takes effect at the next step. Arriving
// brakes without dropping the target: an agent pushed back out of its stopping distance sets off
// again.
void NavMeshSystem::ApplySettings(NavMeshAgent& agent) {
    const dtCrowdAgentParams wanted = ParamsOf(agent, IsBraking(agent) || Arrived(agent));
    if (!SameParams(wanted, crowd_->getAgent(agent.crowdIndex_)->params)) {
        crowd_->updateAgentParameters(agent.crowdIndex_, &wanted);
    }
}

bool NavMeshSystem::Arrived(const NavMeshAgent& agent) const {
    // A stopping distance of zero turns the test off. HasPath keeps an infinite remaining distance
    // from matching an infinite stopping distance.
    return agent.hasDestination_ && agent.stoppingDistance > 0.0f && HasPath(agent) &&
           RemainingDistance(agent) <= agent.stoppingDistance;
}

void NavMeshSystem::WriteBack(NavMeshAgent& agent, float deltaTime) {
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    agent.position_ = FromDetour(crowdAgent->npos);
    agent.velocity_ = FromDetour(crowdAgent->vel);
    PlaceTransform(agent);
    if (!agent.updateRotation) return;
    // The vertical part is left out so that an agent stays upright on slopes.
    const Vec3 flat(agent.velocity_.x, 0.0f, agent.velocity_.z);
    const float flatSpeed = glm::length(flat);
    // Also keeps the division below away from zero.
    if (flatSpeed < kTurnMinSpeed) return;
    Transform& t = agent.transform();
    // The turn is capped per frame: an angularSpeed of 120 over 0.05 s allows 6.
    t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat / flatSpeed, Vector3::up),
                                agent.angularSpeed * deltaTime));
}

void NavMeshSystem::PlaceTransform(NavMeshAgent& agent) {
    if (!agent.updatePosition) return;
    Transform& t = agent.transform();
    // The crowd's position is the point on the mesh, and the offset lifts the Transform from
    // there. Register and Join subtract the same offset.
    t.SetPosition(agent.position_ + Vec3(0.0f, agent.baseOffset, 0.0f));
    agent.lastWritten_ = t.position();  // read back: a parent's matrix may round it
}

// --- joining and leaving

void NavMeshSystem::Register(NavMeshAgent& agent) {
    if (agent.listIndex_ >= 0) return;
    agent.listIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    agent.crowdIndex_ = -1;
    agent.warnedOffMesh_ = false;
    agent.position_ = agent.transform().position() - Vec3(0.0f, agent.baseOffset, 0.0f);
    agent.lastWritten_ = agent.transform().position();
    // Counted as waiting before the attempt, because Join takes one off when it succeeds.
    ++waitingCount_;
    if (crowd_) Join(agent);
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
    if (agent.listIndex_ < 0) return;
    // Leaving the crowd adds one to the waiting count, so the decrement below is right whether or
    // not the agent had joined.
    if (agent.crowdIndex_ >= 0) LeaveCrowd(agent);
    --waitingCount_;
    // The last agent fills the gap, so removal takes constant time but changes the order: removing
    // slot 1 of 4 moves slot 3 there. If the agent is itself the last, the swap does nothing, and
    // for that case its listIndex_ must be cleared afterwards.
    NavMeshAgent* last = agents_.back();
    agents_[static_cast<std::size_t>(agent.listIndex_)] = last;
    last->listIndex_ = agent.listIndex_;
    agents_.pop_back();
    agent.listIndex_ = -1;
}

// Needs an agent that is in the crowd. It stays in agents_ and is tried again by JoinWaiting.
void NavMeshSystem::LeaveCrowd(NavMeshAgent& agent) {
    crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    ++waitingCount_;
}

void NavMeshSystem::JoinWaiting() {
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) Join(*agent);
    }
}

bool NavMeshSystem::Join(NavMeshAgent& agent) {
    // When the Transform does not follow the agent, the stored position is the only valid start.
    if (agent.updatePosition) {
        agent.position_ = agent.transform().position() - Vec3(0.0f, agent.baseOffset, 0.0f);
    }
    dtPolyRef ref = 0;
    auto snapped = ToDetour(agent.position_);
    mesh_->detourQuery().findNearestPoly(ToDetour(agent.position_), ToDetour(mesh_->searchExtents),
                                         &mesh_->detourFilter(), &ref, snapped);
    // No polygon within the search extents leaves the reference at 0. Step retries each frame, so
    // the flag limits the warning to one until the agent joins or registers again.
    if (ref == 0) {
        if (!agent.warnedOffMesh_) {
            Log::Warning("NavMeshAgent on '{}': no navmesh near ({}, {}, {}); it waits",
                         agent.name(), agent.position_.x, agent.position_.y, agent.position_.z);
            agent.warnedOffMesh_ = true;
        }
        return false;
    }
    const dtCrowdAgentParams params = ParamsOf(agent, IsBraking(agent));
    const int index = crowd_->addAgent(snapped, &params);
    if (index < 0) {
        if (!agent.warnedOffMesh_) {
            Log::Warning("NavMeshAgent on '{}': the crowd is full ({} agents); it waits",
                         agent.name(), kMaxAgents);
            agent.warnedOffMesh_ = true;
        }
        return false;
    }
    // Set before the destination is requested, since RequestDestination treats a negative index as
    // not joined.
    agent.crowdIndex_ = index;
    agent.warnedOffMesh_ = false;
    --waitingCount_;
    agent.position_ = FromDetour(snapped);
    agent.velocity_ = Vec3(0.0f);
    PlaceTransform(agent);
    // A destination given while waiting is requested now. If it has no mesh nearby it is
    // forgotten, but the join itself still counts as a success.
    if (agent.hasDestination_ && !RequestDestination(agent)) agent.hasDestination_ = false;
    return true;
}

// --- agent requests

bool NavMeshSystem::RequestDestination(NavMeshAgent& agent) {
    const bool joined = crowd_ && agent.crowdIndex_ >= 0;
    // No destination means cancel, and that succeeds whether or not the agent has joined.
    if (!agent.hasDestination_) {
        if (joined) crowd_->resetMoveTarget(agent.crowdIndex_);
        return true;
    }
    if (!mesh_) return true;  // asked for once a mesh is baked and the agent joins
    dtPolyRef ref = 0;
    auto target = ToDetour(agent.destination_);
    mesh_->detourQuery().findNearestPoly(ToDetour(agent.destination_),
                                         ToDetour(mesh_->searchExtents), &mesh_->detourFilter(),
                                         &ref, target);
    if (ref == 0) return false;
    // A waiting agent only learns that the target is reachable by the search box; the path request
    // itself is made by Join.
    return !joined || crowd_->requestMoveTarget(agent.crowdIndex_, ref, target);
}

bool NavMeshSystem::Warp(NavMeshAgent& agent, Vec3 position) {
    // Without a mesh there is nothing to snap to, so the position is taken as given and false says
    // the agent is not on a mesh.
    if (!mesh_) {
        agent.position_ = position;
        PlaceTransform(agent);
        return false;
    }
    // The radius is the diagonal of the extents: (2, 4, 2) would give about 4.9. A miss returns
    // before anything about the agent has changed.
    auto snapped = mesh_->SamplePosition(position, glm::length(mesh_->searchExtents));
    if (!snapped) return false;
    // Leaving and joining again discards the old corridor, which would still start at the former
    // place. Join then requests the destination from the new one.
    if (agent.crowdIndex_ >= 0) LeaveCrowd(agent);
    agent.position_ = *snapped;
    agent.velocity_ = Vec3(0.0f);
    PlaceTransform(agent);  // joining starts from the Transform when it follows the agent
    return crowd_ != nullptr && Join(agent);
}

void NavMeshSystem::Move(NavMeshAgent& agent, Vec3 offset) {
    // A waiting agent has no corridor to hold it to the mesh, so the offset applies in full.
    if (agent.crowdIndex_ < 0) {
        agent.position_ += offset;
        PlaceTransform(agent);
        return;
    }
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    // Outside the walking state the offset is dropped.
    if (crowdAgent->state != DT_CROWDAGENT_STATE_WALKING) return;
    const Vec3 target = FromDetour(crowdAgent->npos) + offset;
    // The corridor slides the point along the mesh and stops it at walls, so the agent may end
    // short of the target. Its result is copied to npos because the two must agree.
    crowdAgent->corridor.movePosition(ToDetour(target), &mesh_->detourQuery(),
                                      crowd_->getFilter(crowdAgent->params.queryFilterType));
    dtVcopy(crowdAgent->npos, crowdAgent->corridor.getPos());
    crowdAgent->boundary.reset();  // the walls around it are gathered again from the new spot
    agent.position_ = FromDetour(crowdAgent->npos);
    PlaceTransform(agent);
}

void NavMeshSystem::SetVelocity(NavMeshAgent& agent, Vec3 velocity) {
    agent.velocity_ = velocity;
    if (agent.crowdIndex_ < 0) return;
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    // The next crowd update accelerates from this value toward the velocity it wants, so the
    // effect fades at the agent's acceleration.
    dtVcopy(crowdAgent->vel, ToDetour(velocity));
}

// --- agent state

float NavMeshSystem::RemainingDistance(const NavMeshAgent& agent) const {
    // Infinity stands for not known, so that a test against a finite stopping distance fails.
    constexpr float kUnknown = std::numeric_limits<float>::infinity();
    if (!crowd_ || agent.crowdIndex_ < 0) return kUnknown;
    const dtCrowdAgent* a = crowd_->getAgent(agent.crowdIndex_);
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return kUnknown;
    const Vec3 goal = FromDetour(a->targetPos);
    Vec3 from = FromDetour(a->npos);
    if (a->ncorners == 0) return glm::distance(from, goal);
    // With corners 3 m and then 4 m further on, the sum is 7 when the last one is the end of the
    // path; otherwise the straight line from it to the goal is added.
    float total = 0.0f;
    for (int i = 0; i < a->ncorners; ++i) {
        const Vec3 corner = FromDetour(&a->cornerVerts[i * 3]);
        total += glm::distance(from, corner);
        from = corner;
    }
    // Only the next few corners are known; past them the straight line is the best guess.
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END))
        total += glm::distance(from, goal);
    return total;
}

// Also true for a partial path, which leads to the nearest point the search could reach.
bool NavMeshSystem::HasPath(const NavMeshAgent& agent) const {
    return crowd_ && agent.crowdIndex_ >= 0 &&
           crowd_->getAgent(agent.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshSystem::PathPending(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return true;  // asked for once it joins
    return IsSearching(crowd_->getAgent(agent.crowdIndex_)->targetState);
}

// An agent crossing an off-mesh link is in the crowd but not walking, so this is false for it.
bool NavMeshSystem::IsOnNavMesh(const NavMeshAgent& agent) const {
    return crowd_ && agent.crowdIndex_ >= 0 &&
           crowd_->getAgent(agent.crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace engine
