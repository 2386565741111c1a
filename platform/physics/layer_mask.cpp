/*
 * Keeps one table of 32 layer names, indexed by layer number, and turns names into numbers and bit
 * masks. Lookups scan it from slot 0, and both forms of registration write to it, so a new name is
 * seen by the next lookup. An empty string marks a free slot.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/core/log.h"

namespace engine::LayerMask {
namespace {

constexpr int kFirstGameLayer = 8;

// Built on the first call, so code that runs during static initialisation still finds the built-in
// names.
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n;
        n[kDefault] = "Default";
        n[kTransparentFX] = "TransparentFX";
        n[kIgnoreRaycast] = "Ignore Raycast";
        n[kWater] = "Water";
        n[kUI] = "UI";
        return n;
    }();
    return names;
}

bool IsBuiltIn(int layer) {
    return layer == kDefault || layer == kTransparentFX || layer == kIgnoreRaycast ||
           layer == kWater || layer == kUI;
}

}  // namespace

int NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (!names[i].empty() && names[i] == name) return i;
    }
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

std::uint32_t GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer is named '{}'", name);
            continue;
        }
        // "Default" (0) and "UI" (5) give 1 | 32 = 33; a repeated name sets the same bit again.
        mask |= 1u << layer;
    }
    return mask;
}

int RegisterLayer(std::string_view name) {
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    // Starting at 8 leaves the unnamed slots 3, 6 and 7 out; the overload that takes a number can
    // still name them.
    for (int i = kFirstGameLayer; i < kLayerCount; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Log::Error("LayerMask::RegisterLayer: no free layer for '{}'", name);
    return -1;
}

bool RegisterLayer(std::string_view name, int layer) {
    if (layer < 0 || layer >= kLayerCount || IsBuiltIn(layer)) {
        Log::Error("LayerMask::RegisterLayer: layer {} cannot be named '{}'", layer, name);
        return false;
    }
    auto& names = Names();
    if (const int existing = NameToLayer(name); existing >= 0 && existing != layer) {
        // NameToLayer returns the first match, so a name left in two slots would hide the higher
        // one.
        names[existing].clear();
    }
    names[layer] = std::string(name);
    return true;
}

}  // namespace engine::LayerMask
