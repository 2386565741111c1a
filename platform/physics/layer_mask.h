#pragma once
// Named collision layers (0..31) and bit masks built from them.
//
// The built-in names are fixed; the game registers its own layers by name at run time
// (RegisterLayer picks the first free slot from 8 up, or a slot the caller chooses).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace LayerMask {

inline constexpr int kLayerCount = 32;
inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;

inline constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
// Default mask of queries: every layer except "Ignore Raycast".
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

// Layer number of a name, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
// Name of a layer, or "" for an unnamed or out-of-range one.
std::string LayerToName(int layer);
// Mask with the bits of every named layer; unknown names are logged and skipped.
std::uint32_t GetMask(std::initializer_list<std::string_view> names);
// Names `name` at the first free game slot (8..31) and returns it; an existing name returns its
// layer. Returns -1 (logged) when every slot is taken.
int RegisterLayer(std::string_view name);
// Names a chosen slot; false (logged) if it is out of range or is a built-in layer.
bool RegisterLayer(std::string_view name, int layer);

}  // namespace LayerMask

}  // namespace engine
