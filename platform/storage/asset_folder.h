#pragma once
// Where the game's data files (scene settings, icons) are: the first folder holding them of
// `assets` beside the executable or one level above it, `share/survival-days` next to the
// executable's `bin` (an installed tree wherever it was unpacked), the install prefix's
// `share/survival-days`, and the source tree the build was made from; none found is logged with
// every folder tried. SetAssetFolder overrides it (tests).

#include <filesystem>
#include <string_view>

namespace engine {

const std::filesystem::path& AssetFolder();
void SetAssetFolder(std::filesystem::path folder);
// A path under the asset folder ("scenes/RedLightGreenLight.json").
std::filesystem::path AssetPath(std::string_view relative);

}  // namespace engine
