/*
 * Registers renderers while they are enabled, and holds their materials and outline choice. A
 * material is created on first use, so material() and SetColor also work on a renderer that has
 * none yet.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/component_registry.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    ComponentRegistry<MeshRenderer>::Remove(registrySlot_);
}

Material& MeshRenderer::material() {
    if (materials_.empty()) materials_.emplace_back();
    return materials_.front();
}

void MeshRenderer::SetColor(Vec4 color) {
    if (materials_.empty()) materials_.emplace_back();
    for (Material& m : materials_)
        m.color = color;
}

void MeshRenderer::SetOutline(bool on, int colorIndex) {
    outline_ = on;
    outlineColor_ = colorIndex;
}

Vec4 MeshRenderer::OutlineColor(int index) {
    static constexpr Vec4 kPalette[kOutlinePaletteSize] = {
        {1.0f, 0.15f, 0.15f, 1}, {1, 1, 1, 1},          {1.0f, 0.9f, 0.1f, 1},
        {0.2f, 0.9f, 0.3f, 1},   {0.2f, 0.9f, 1.0f, 1}, {0.2f, 0.4f, 1.0f, 1},
        {1.0f, 0.3f, 0.9f, 1},   {0, 0, 0, 1},
    };
    // % keeps the sign of a negative index, hence the second step: with 8 colours, -1 becomes -1 +
    // 8 = 7, and 8 becomes 0.
    const int wrapped = ((index % kOutlinePaletteSize) + kOutlinePaletteSize) % kOutlinePaletteSize;
    return kPalette[wrapped];
}

void MeshRenderer::OnEnable() {
    ComponentRegistry<MeshRenderer>::Add(*this, registrySlot_);
}

void MeshRenderer::OnDisable() {
    ComponentRegistry<MeshRenderer>::Remove(registrySlot_);
}

}  // namespace engine
