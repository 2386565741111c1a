#include "minigames/craft_runner/autopilot.h"

#include <algorithm>
#include <cmath>

#include "minigames/craft_runner/craft_runner.h"
#include "minigames/craft_runner/craft_traps.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/primitive_colliders.h"
#include "shell/scene_manager.h"

namespace game {
namespace {

engine::ScriptedInput* Script(engine::Behaviour& self) {
    return self.world().engine().Get<engine::ScriptedInput>();
}

bool InputBlocked() {
    return SceneManager::ins && SceneManager::ins->IsInputBlocked();
}

// The box a collider covers on the floor plan, from its size, centre and the object's scale.
void Footprint(const engine::GameObject& object, engine::Vec3 size, engine::Vec3 centre, float& x0,
               float& x1, float& z0, float& z1) {
    const engine::Transform& t = object.transform();
    const engine::Vec3 scale = t.lossyScale();
    const engine::Vec3 at = t.position() + centre * scale;
    const engine::Vec3 half = 0.5f * size * scale;
    x0 = at.x - half.x;
    x1 = at.x + half.x;
    z0 = at.z - half.z;
    z1 = at.z + half.z;
}

}  // namespace

void CraftAutopilot::Gather() {
    Craft_GameManager* gm = Craft_GameManager::Ins.Get();
    Craft_PlayerController* player = Craft_PlayerController::Ins.Get();
    if (gm == nullptr || player == nullptr || gm->trackIndex < 0) return;
    gathered_ = true;
    speed_ = player->speed;
    if (const engine::CharacterController* mover = player->controller.Get()) {
        runnerRadius_ = mover->radius();
    }
    std::vector<engine::BoxCollider*> boxes;
    gm->transMap->GetComponentsInChildren<engine::BoxCollider>(boxes, false);
    for (engine::BoxCollider* box : boxes) {
        engine::GameObject& o = box->gameObject();
        Box footprint{};
        Footprint(o, box->size(), box->center(), footprint.x0, footprint.x1, footprint.z0,
                  footprint.z1);
        if (o.CompareTag("Ground")) {
            floors_.push_back(footprint);
        } else if (o.CompareTag("PushPad")) {
            pads_.push_back(footprint);
        } else if (o.CompareTag("JumpBox")) {
            jumps_.push_back(footprint);
        } else if (o.CompareTag("DieBox") && footprint.x1 - footprint.x0 < 20.0f) {
            // A blade: how far it reaches as it turns (the square's half-diagonal in the plane
            // it spins in).
            const engine::Vec3 half = 0.5f * box->size() * o.transform().lossyScale();
            Blade blade;
            blade.object = engine::Ref<engine::GameObject>(o);
            blade.z = o.transform().position().z;
            const bool disc = o.transform().parent() != nullptr &&
                              o.transform().parent()->gameObject().GetComponent<Craft_TrapSaw>();
            blade.reachX = disc ? std::hypot(half.x, half.y) : std::hypot(half.x, half.z);
            blade.reachZ = disc ? half.z : std::hypot(half.x, half.z);
            blade.lastX = o.transform().position().x;
            blades_.push_back(blade);
        }
    }
    // The groove under each blade shows how far it slides.
    std::vector<engine::GameObject*> grooves = world().FindGameObjectsWithTag("Slot");
    for (Blade& blade : blades_) {
        for (const engine::GameObject* groove : grooves) {
            if (std::fabs(groove->transform().position().z - blade.z) > 0.05f) continue;
            const float half = 0.5f * groove->transform().lossyScale().x;
            blade.slide = std::max(0.0f, half - blade.reachX);
        }
    }
    std::sort(blades_.begin(), blades_.end(),
              [](const Blade& a, const Blade& b) { return a.z < b.z; });
}

void CraftAutopilot::Watch(float dt) {
    for (Blade& blade : blades_) {
        const engine::GameObject* o = blade.object.Get();
        if (o == nullptr) continue;
        const float x = o->transform().position().x;
        const float dx = x - blade.lastX;
        if (dt > 0.0f && std::fabs(dx) > 1e-5f) {
            blade.dir = dx > 0.0f ? 1 : -1;
            blade.speed = std::fabs(dx) / dt;
            blade.seen = true;
        }
        blade.lastX = x;
    }
}

float CraftAutopilot::PredictX(const Blade& blade, float t) const {
    if (blade.dir == 0 || blade.slide <= 0.0f) return blade.lastX;
    // A triangle wave between the groove's ends.
    const float lo = -blade.slide;
    const float hi = blade.slide;
    const float span = hi - lo;
    float u = blade.lastX - lo + blade.dir * blade.speed * t;  // unfolded distance
    const float period = 2.0f * span;
    u = std::fmod(u, period);
    if (u < 0.0f) u += period;
    return u <= span ? lo + u : hi - (u - span);
}

bool CraftAutopilot::LaneClear(const Blade& blade, float lane, engine::Vec3 at, float speed,
                               float delay) const {
    const float bandFront = blade.z - blade.reachZ - runnerRadius_ - margin;
    const float bandBack = blade.z + blade.reachZ + runnerRadius_ + margin;
    const float ahead = std::max(0.0f, bandFront - at.z);
    const float travel = std::hypot(ahead, lane - at.x);
    const float arrive = delay + travel / speed;
    const float leave = arrive + (bandBack - std::max(bandFront, at.z)) / speed;
    const float reach = blade.reachX + runnerRadius_ + margin;
    for (float t = std::max(0.0f, arrive - slack); t <= leave + slack; t += 0.02f) {
        if (std::fabs(PredictX(blade, t) - lane) < reach) return false;
    }
    return true;
}

bool CraftAutopilot::LaneOnFloor(float lane, float z0, float z1) const {
    const float keep = runnerRadius_ + margin;
    for (const Box& f : floors_) {
        if (f.z1 < z0 || f.z0 > z1) continue;
        if (lane < f.x0 + keep || lane > f.x1 - keep) return false;
    }
    return true;
}

bool CraftAutopilot::LaneOffPads(float lane, float z0, float z1) const {
    const float keep = runnerRadius_ + margin;
    for (const Box& p : pads_) {
        if (p.z1 + keep < z0 || p.z0 - keep > z1) continue;
        if (lane > p.x0 - keep && lane < p.x1 + keep) return false;
    }
    return true;
}

void CraftAutopilot::Steer(engine::Vec3 at, float lane, bool straight, bool sharp) {
    // Aim at a point a little way down the lane; over a jump pad, straight down the track.
    const float dx = straight ? 0.0f : std::clamp(2.0f * (lane - at.x), -2.0f, 2.0f);
    // Close to a blade it turns sharply, to be in its lane before the blade's band.
    Drive(glm::normalize(engine::Vec2{dx, sharp ? 0.8f : 2.0f}));
}

void CraftAutopilot::Drive(engine::Vec2 heading) {
    engine::ScriptedInput* script = Script(*this);
    if (script == nullptr) return;
    if (!holding) {
        script->Hold(finger);
        holding = true;
        heldFrames_ = 0;
        return;
    }
    // The drag starts from where the finger went down, so the finger first rests there until the
    // game has surely seen the touch (a physics step or two).
    if (++heldFrames_ < 3) {
        script->Hold(finger);
        return;
    }
    script->Hold(finger + heading * dragRadius);
}

void CraftAutopilot::Lift() {
    if (!holding) return;
    if (engine::ScriptedInput* script = Script(*this)) script->Release();
    holding = false;
}

void CraftAutopilot::Update() {
    Craft_GameManager* gm = Craft_GameManager::Ins.Get();
    Craft_PlayerController* player = Craft_PlayerController::Ins.Get();
    if (gm == nullptr || player == nullptr || InputBlocked()) return;
    if (!gathered_) Gather();
    if (!gathered_) return;
    Watch(engine::Time::deltaTime());
    if (player->IsDead() || gm->RaceOver() || !player->isCanMove) {
        Lift();
        return;
    }
    const engine::Vec3 at = player->transform().position();
    const float lookFrom = at.z - 0.2f;
    float lookTo = at.z + 7.0f;

    // The candidate lanes: on the floor and off the pads for the next stretch.
    constexpr float laneStep = 0.2f;
    float best = lane_;
    bool any = false;
    const Blade* gate = nullptr;
    for (const Blade& blade : blades_) {
        const float back = blade.z + blade.reachZ + runnerRadius_ + margin;
        if (back < at.z) continue;  // passed
        if (blade.z - at.z > 11.0f) break;
        gate = &blade;
        break;
    }
    float front = 1e9f;
    if (gate != nullptr) {
        front = gate->z - gate->reachZ - runnerRadius_ - margin;
        // Past the blade there is room to change lanes again.
        lookTo = std::min(lookTo, gate->z + gate->reachZ + runnerRadius_ + margin + 0.5f);
    }
    bool overJump = false;
    for (const Box& j : jumps_) {
        if (j.z1 > at.z - 0.5f && j.z0 < at.z + 2.5f) overJump = true;
    }
    // Inside a blade's band (crossing it) or over a jump pad: straight on.
    if (at.z >= front || overJump || player->_isJump) {
        Steer(at, at.x, true, false);
        return;
    }
    // A lane counts if the runner can get there before the band, stays on the floor and off
    // the pads, and the blade is not there while it crosses.
    const float room = front - at.z;
    const float delay = holding ? 0.0f : 0.06f;  // a new touch takes a moment to register
    float bestCost = 1e9f;
    for (float lane = -3.4f; lane <= 3.4f + 1e-3f; lane += laneStep) {
        if (std::fabs(lane - at.x) > 1.6f * room + 0.1f) continue;
        if (!LaneOnFloor(lane, lookFrom, lookTo) || !LaneOffPads(lane, lookFrom, lookTo)) continue;
        if (gate != nullptr && !LaneClear(*gate, lane, at, speed_, delay)) continue;
        // Nearest first; a lane toward the middle wins a tie.
        const float cost =
            std::fabs(lane - at.x) + 0.05f * std::fabs(lane) + 0.1f * std::fabs(lane - lane_);
        if (cost < bestCost) {
            bestCost = cost;
            best = lane;
            any = true;
        }
    }
    if (any) {
        lane_ = best;
        Steer(at, lane_, false, room < 3.0f);
        return;
    }
    // No clear lane yet: walk up to the blade and wait well short of it, in the middle of the
    // floor so that every lane stays in reach.
    if (room > waitRoom) {
        float middle = 0.0f;
        for (const Box& f : floors_) {
            if (f.z0 <= front && f.z1 >= front) middle = 0.5f * (f.x0 + f.x1);
        }
        Steer(at, middle, false, false);
    } else if (room < waitRoom - 1.0f) {
        Drive({0.0f, -1.0f});  // crept too close: step back
    } else {
        if (holding) ++stops;
        Lift();
    }
}

void CraftCarelessPlayer::Update() {
    if (holding_ || InputBlocked()) return;
    if (engine::ScriptedInput* script = Script(*this)) {
        script->Hold(finger);
        holding_ = true;
    }
}

}  // namespace game
