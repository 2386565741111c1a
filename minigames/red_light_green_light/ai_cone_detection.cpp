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

    const int precision = std::max(1, m_iConeVisibilityPrecision);
    m_fStartRadians = (360.0f - m_fAngleOfView) * kDegToRad;
    m_fSpan = 2.0f * m_fAngleOfView / static_cast<float>(precision) * kDegToRad;
    m_fAngleOfView *= 0.5f;
    near_.resize(static_cast<std::size_t>(precision) + 1);
    far_.resize(near_.size());
}

void AIConeDetection::DisableCone() {
    if (mesh_) mesh_->Clear();
}

void AIConeDetection::Update() {
    m_goGameObjectIntoCone.clear();
    RedLightGreenLight* m = match.Get();
    if (m != nullptr) m->listPlayerInRedZone.clear();
    const Doll* watcher = doll.Get();
    const bool isUndying = GameManager::ins && GameManager::ins->isUndying;
    const engine::Vec3 origin = transform().position();
    const engine::Vec3 forward = transform().forward();
    const engine::Vec3 axis = m_bIs2D ? engine::Vector3::forward : engine::Vector3::up;
    m_fCurrentRadians = m_fStartRadians;

    for (std::size_t ray = 0; ray < near_.size(); ++ray) {
        const engine::Vec3 direction =
            glm::normalize(glm::angleAxis(m_fCurrentRadians, axis) * forward);
        m_fCurrentRadians += m_fSpan;
        const auto hit =
            engine::Physics::Raycast(origin, direction, engine::Physics::kInfinity,
                                     m_MaskLayerToIgnore, engine::Physics::QTI::Ignore);
        float reach = m_fConeLenght;
        if (hit && hit->distance < m_fConeLenght) {
            reach = hit->distance;
            engine::GameObject& object = hit->collider->gameObject();
            if (std::find(m_goGameObjectIntoCone.begin(), m_goGameObjectIntoCone.end(), &object) ==
                m_goGameObjectIntoCone.end()) {
                m_goGameObjectIntoCone.push_back(&object);
            }
            if (auto* contestant = object.GetComponentInParent<PlayerBase>();
                contestant != nullptr && m != nullptr) {
                m_player = engine::Ref<PlayerBase>(contestant);
                const int id = contestant->idChar;
                if (std::find(m->listPlayerInRedZone.begin(), m->listPlayerInRedZone.end(), id) ==
                    m->listPlayerInRedZone.end()) {
                    m->listPlayerInRedZone.push_back(id);
                }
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
        near_[ray] = origin + (m_bHasStartDistance ? direction * m_vStartDistanceCone
                                                   : engine::Vec3{0, 0, 0});
        far_[ray] = origin + direction * reach;
    }
    if (m_bShowCone) {
        DrawCone();
    } else {
        DisableCone();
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
        vertices_.push_back({near_[i].x, 0.0f, near_[i].z});
        vertices_.push_back({far_[i].x, 0.0f, far_[i].z});
        normals_.push_back(engine::Vector3::up);
        normals_.push_back(engine::Vector3::up);
    }
    auto add = [this](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const engine::Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        if (n.y < 0.0f) std::swap(b, c);
        triangles_.insert(triangles_.end(), {a, b, c});
    };
    for (std::uint32_t k = 0; k + 3 < vertices_.size(); k += 2) {
        add(k, k + 3, k + 1);
        add(k + 2, k + 3, k);
    }
    mesh_->Clear();
    mesh_->SetVertices(vertices_);
    mesh_->SetNormals(normals_);
    mesh_->SetTriangles(triangles_);
    mesh_->RecalculateBounds();
}

}  // namespace game
