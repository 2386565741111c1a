/*
 * Decides each frame which contestants the doll can see, reports them to the match, and draws the
 * red zone on the floor. Awake prepares the angles, the ray buffers and the mesh that the later
 * steps rely on. Update then tests each contestant with one sight line through Sees and queues
 * those the catch rule picks. The drawn fan is cast separately and has no say in who is caught.
 */
#include "minigames/red_light_green_light/ai_cone_detection.h"

#include <algorithm>
#include <cmath>

#include "minigames/red_light_green_light/doll.h"
#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "shell/core/game_manager.h"

namespace game {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

void AIConeDetection::Awake() {
    // Created without a parent, so world x and z can be used directly as vertex coordinates while
    // the object's own height lifts the drawing to the floor.
    engine::GameObject& draw = world().CreateObject(gameObject().name() + "_VisConeMesh");
    draw.transform().SetLocalPosition({0.0f, m_PostionRedzone_Y, 0.0f});
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->MarkDynamic();
    engine::Material material;
    material.color = m_matVisibilityCone;
    material.unlit = true;
    material.transparent = true;
    draw.AddComponent<engine::MeshRenderer>(mesh_, material).castShadows = false;
    drawing = engine::Ref<engine::GameObject>(draw);
    draw.SetActive(false);  // the doll shows the red zone while it watches

    // At least one step, since the step angle below divides by it.
    const int precision = std::max(1, m_iConeVisibilityPrecision);
    // The sweep runs from -angle to +angle, with the start written as 360 - angle. For an angle of
    // 45 and a precision of 90 it starts at 315 degrees and advances by 1, so the 91st ray ends at
    // 405, which is 45. All three values must be taken before the field is halved.
    m_fStartRadians = (360.0f - m_fAngleOfView) * kDegToRad;
    m_fSpan = 2.0f * m_fAngleOfView / static_cast<float>(precision) * kDegToRad;
    sightHalfAngle_ = m_fAngleOfView;  // the sweep spans this much each side of forward
    m_fAngleOfView *= 0.5f;
    near_.resize(static_cast<std::size_t>(precision) + 1);
    far_.resize(near_.size());
}

void AIConeDetection::DisableCone() {
    if (mesh_) mesh_->Clear();
}

bool AIConeDetection::Sees(const PlayerBase& contestant, engine::Vec3 origin,
                           engine::Vec3 forward) const {
    // One sight line from the eye to the contestant at the eye's height: whatever it hits first
    // is what the doll sees, so another contestant or cover in between hides it. Unlike a fan of
    // rays, no contestant in the open can stand between two lines.
    engine::Vec3 target = contestant.transform().position();
    target.y = origin.y;
    engine::Vec3 toTarget = target - origin;
    if (!m_bIs2D) toTarget.y = 0.0f;
    const float distance = glm::length(toTarget);
    // A contestant right at the eye gives no direction to normalise and counts as unseen; one
    // exactly at full length still counts as in range.
    if (distance < 1e-3f || distance > m_fConeLenght) return false;
    const engine::Vec3 direction = toTarget / distance;
    engine::Vec3 ahead = forward;
    if (!m_bIs2D) ahead.y = 0.0f;
    if (glm::length(ahead) < 1e-3f) return false;
    const float cosine = glm::dot(direction, glm::normalize(ahead));
    // The cosine falls as the angle grows, so smaller means outside. With 45 degrees each side the
    // limit is 0.707, and a contestant 60 degrees off gives 0.5 and is unseen.
    if (cosine < std::cos(sightHalfAngle_ * kDegToRad)) return false;
    // The extra unit lets the ray reach a collider that lies slightly behind the contestant's
    // position. It can't reveal anyone hidden, because the nearest hit decides.
    const auto hit = engine::Physics::Raycast(origin, direction, distance + 1.0f,
                                              m_MaskLayerToIgnore, engine::Physics::QTI::Ignore);
    // The collider may sit on a child object, so its owner is looked up through the parents.
    return hit && hit->collider->gameObject().GetComponentInParent<PlayerBase>() == &contestant;
}

void AIConeDetection::Update() {
    // The seen lists are rebuilt from nothing each frame, while the kill queue is kept and only
    // added to.
    m_goGameObjectIntoCone.clear();
    RedLightGreenLight* m = match.Get();
    if (m != nullptr) m->listPlayerInRedZone.clear();
    const Doll* watcher = doll.Get();
    const bool isUndying = GameManager::ins && GameManager::ins->isUndying;
    const engine::Vec3 origin = transform().position();
    const engine::Vec3 forward = transform().forward();

    if (m != nullptr) {
        for (const engine::Ref<PlayerBase>& ref : m->listAllPlayer) {
            PlayerBase* contestant = ref.Get();
            if (contestant == nullptr || !Sees(*contestant, origin, forward)) continue;
            m_goGameObjectIntoCone.push_back(&contestant->gameObject());
            m_player = engine::Ref<PlayerBase>(contestant);
            const int id = contestant->idChar;
            m->listPlayerInRedZone.push_back(id);
            // Being seen is not enough to be queued: the rule gets the speed, position and match
            // state and makes the decision. Without a doll, isCheckAndKill is false.
            rlgl::CatchCheck check;
            check.speed = contestant->Speed();
            check.isCheckAndKill = watcher != nullptr && watcher->isCheckAndKill;
            check.alreadyQueued = m->listPlayer_WillBeKill.Contains(id);
            check.localZ = contestant->LocalZ();
            check.zMin = static_cast<float>(m->zMin);
            check.isBot = contestant->IsBot();
            check.isUndying = isUndying;
            if (rlgl::Catches(check)) m->listPlayer_WillBeKill.Push(id);
        }
    }

    const engine::GameObject* zone = drawing.Get();
    if (!m_bShowCone) {
        DisableCone();
    } else if (zone != nullptr && zone->activeSelf()) {
        // The red zone is drawn only while it shows: an even sweep, cut short by cover only.
        const engine::Vec3 axis = m_bIs2D ? engine::Vector3::forward : engine::Vector3::up;
        // The angle is advanced ray by ray below, so it has to restart here or the fan would turn
        // further each frame.
        m_fCurrentRadians = m_fStartRadians;
        for (std::size_t ray = 0; ray < near_.size(); ++ray) {
            const engine::Vec3 direction =
                glm::normalize(glm::angleAxis(m_fCurrentRadians, axis) * forward);
            m_fCurrentRadians += m_fSpan;
            const auto hit = engine::Physics::Raycast(
                origin, direction, m_fConeLenght, m_MaskZoneCover, engine::Physics::QTI::Ignore);
            const float reach = hit ? hit->distance : m_fConeLenght;
            near_[ray] = origin + (m_bHasStartDistance ? direction * m_vStartDistanceCone
                                                       : engine::Vec3{0, 0, 0});
            far_[ray] = origin + direction * reach;
        }
        DrawCone();
    }
}

void AIConeDetection::DrawCone() {
    if (!mesh_) return;
    // The drawing lies flat on the floor at its own height: two vertices per ray, two
    // triangles between neighbouring rays, each wound to face up.
    vertices_.clear();
    normals_.clear();
    triangles_.clear();
    for (std::size_t i = 0; i < near_.size(); ++i) {
        // Height is left at zero because the drawing object supplies it.
        vertices_.push_back({near_[i].x, 0.0f, near_[i].z});
        vertices_.push_back({far_[i].x, 0.0f, far_[i].z});
        normals_.push_back(engine::Vector3::up);
        normals_.push_back(engine::Vector3::up);
    }
    // The cross product's y sign tells which way a triangle faces; swapping two corners turns it
    // upward, whichever way the sweep runs.
    auto add = [this](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const engine::Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        if (n.y < 0.0f) std::swap(b, c);
        triangles_.insert(triangles_.end(), {a, b, c});
    };
    // Each step of two covers the gap to the next ray, so 91 rays give 182 vertices and 180
    // triangles. Writing the limit as k + 3 avoids subtracting from an unsigned size.
    for (std::uint32_t k = 0; k + 3 < vertices_.size(); k += 2) {
        add(k, k + 3, k + 1);
        add(k + 2, k + 3, k);
    }
    mesh_->Clear();
    mesh_->SetVertices(vertices_);
    mesh_->SetNormals(normals_);
    mesh_->SetTriangles(triangles_);
    // The vertices move with the doll, so bounds from the last frame could get the zone culled
    // while in view.
    mesh_->RecalculateBounds();
}

}  // namespace game
