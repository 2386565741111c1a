#pragma once
// Where the game's data files (scene settings, icons) are: the `assets` folder beside the
// executable, or one level above it, else the source tree's folder the build was made from.
// SetAssetFolder overrides it (tests, an installed layout).

#include <filesystem>
#include <string_view>

namespace engine {

const std::filesystem::path& AssetFolder();
void SetAssetFolder(std::filesystem::path folder);
// A path under the asset folder ("scenes/RedLightGreenLight.json").
std::filesystem::path AssetPath(std::string_view relative);

}  // namespace engine
