#pragma once
// Where IconLibrary's pictures come from. The native game draws each icon's SVG at the size it is
// shown (svg_raster.cpp); the web build, which has no SVG renderer, loads the PNG that the build
// drew from the same SVG at the nearest size at or above it (png_icons.h).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/texture.h"

namespace engine {

// The pixel size of the picture kept for an icon of `folder` wanted `pixels` wide.
int IconPictureSize(const std::filesystem::path& folder, int pixels);

// The icon `name` of `folder`, `size` pixels wide (a size IconPictureSize gave); empty and
// `error` filled when it cannot be read.
std::shared_ptr<Texture> LoadIconPicture(const std::filesystem::path& folder, std::string_view name,
                                         int size, std::string* error);

// Fully transparent pixels of a straight-alpha RGBA picture take the colour of a visible
// neighbour, so that linear filtering does not pull a dark fringe into the edges.
void BleedIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace engine
