#pragma once
// Draws a mesh at its object's transform with one or more materials. With a mesh of several
// submeshes, material slot i draws submesh i (submeshes beyond the slots reuse the last slot).
// With a single-submesh mesh every slot draws the whole mesh, one pass after another (a base
// then an overlay). Draws while the object is active and the component enabled.

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
  public:
    MeshRenderer() : materials_(1) {}
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material = {})
        : mesh_(std::move(mesh)), materials_{std::move(material)} {}
    ~MeshRenderer() override;

    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }
    // Slot 0 (made if the list was emptied).
    Material& material();
    void SetMaterial(Material material) { this->material() = std::move(material); }
    // Colour of every slot.
    void SetColor(Vec4 color);

    bool castShadows = true;  // kept for game code; the renderer draws no shadows yet

    // A silhouette outline in one of the palette colours (see OutlineColor), `width` pixels.
    void SetOutline(bool on, int colorIndex = 0);
    bool outline() const { return outline_; }
    int outlineColorIndex() const { return outlineColor_; }
    float outlineWidth = 4.0f;
    // The fixed outline palette: 0 red, 1 white, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta,
    // 7 black; other indices wrap around.
    static Vec4 OutlineColor(int index);
    static constexpr int kOutlinePaletteSize = 8;

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<const Mesh> mesh_;
    std::vector<Material> materials_;
    bool outline_ = false;
    int outlineColor_ = 0;
    int registrySlot_ = -1;
};

}  // namespace engine
