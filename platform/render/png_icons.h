#pragma once
// Icons drawn into PNG files at build time, one folder per pixel size
// (`<folder>/<size>/<name>.png`). The web build has no SVG renderer, so its icon library reads
// these instead of the SVGs: an icon takes the smallest size at or above what it is shown at (the
// largest when it is shown larger still), so it is never blurred by enlarging and at most halved by
// the GPU's filtering.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/texture.h"

namespace engine {

// The sizes drawn in `folder`: the names of its numeric subfolders, smallest first.
std::vector<int> PngIconSizes(const std::filesystem::path& folder);

// The size to load for an icon shown `pixels` wide, out of `sizes` (smallest first); `pixels`
// itself when there are none.
int NearestPngIconSize(std::span<const int> sizes, int pixels);

// `<folder>/<size>/<name>.png` as a texture (bottom row first, transparent edges bled); empty
// and `error` filled when it cannot be read.
std::shared_ptr<Texture> LoadPngIcon(const std::filesystem::path& folder, std::string_view name,
                                     int size, std::string* error);

}  // namespace engine
