/*
 * Registers directional lights while they are enabled, so that main() can return the front entry
 * of the registry, or nullptr when it is empty. The destructor also removes the light, covering
 * destruction without a preceding OnDisable.
 */
#include "platform/render/light.h"

#include "platform/core/transform.h"
#include "platform/render/component_registry.h"

namespace engine {

DirectionalLight::~DirectionalLight() {
    ComponentRegistry<DirectionalLight>::Remove(registrySlot_, true);
}

Vec3 DirectionalLight::direction() const {
    return transform().forward();
}

DirectionalLight* DirectionalLight::main() {
    const auto& all = ComponentRegistry<DirectionalLight>::All();
    return all.empty() ? nullptr : all.front().item;
}

void DirectionalLight::OnEnable() {
    ComponentRegistry<DirectionalLight>::Add(*this, registrySlot_);
}

void DirectionalLight::OnDisable() {
    ComponentRegistry<DirectionalLight>::Remove(registrySlot_, true);
}

}  // namespace engine
