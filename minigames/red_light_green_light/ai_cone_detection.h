#pragma once
// The doll's vision cone. Every frame each contestant inside the cone's angle and length gets a
// sight line from the eye: the first thing it hits is what the doll sees, so a contestant
// behind another one or behind cover is hidden, and nobody in the open is missed. Seen
// contestants are listed for their outlines; those moving too fast while the doll watches go
// into the kill queue. While the red zone shows, an even sweep of rays, cut short by cover,
// shapes it on the floor.

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

class Doll;
class PlayerBase;
class RedLightGreenLight;

class AIConeDetection : public engine::Behaviour {
  public:
    bool m_bIs2D = false;
    float m_fConeLenght = 5.0f;
    float m_fAngleOfView = 90.0f;
    float m_vStartDistanceCone = 2.0f;
    bool m_bHasStartDistance = true;
    engine::Vec4 m_matVisibilityCone{1, 0, 0, 0.3f};
    std::uint32_t m_MaskLayerToIgnore = 0xFFFFFFFFu;  // what sight lines can hit
    std::uint32_t m_MaskZoneCover = 0;                // what cuts the red zone short
    bool m_bShowCone = true;
    int m_iConeVisibilityPrecision = 3;  // segments of the red zone's sweep
    float m_PostionRedzone_Y = 0.0f;

    float m_fSpan = 0, m_fStartRadians = 0, m_fCurrentRadians = 0;
    std::vector<engine::GameObject*> m_goGameObjectIntoCone;
    engine::Ref<PlayerBase> m_player;

    engine::Ref<RedLightGreenLight> match;
    engine::Ref<Doll> doll;
    // The drawing object ("<name>_VisConeMesh").
    engine::Ref<engine::GameObject> drawing;

    void DisableCone();
    void Awake() override;
    void Update() override;

  private:
    bool Sees(const PlayerBase& contestant, engine::Vec3 origin, engine::Vec3 forward) const;
    void DrawCone();
    float sightHalfAngle_ = 45.0f;
    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<engine::Vec3> near_, far_;
    std::vector<engine::Vec3> vertices_, normals_;
    std::vector<std::uint32_t> triangles_;
};

}  // namespace game
