/*
 * Finds which icon sizes a folder offers, picks the one that suits a requested size, and loads
 * that PNG as a texture. In the web build the last two functions join these steps behind the icon
 * library's interface, remembering each folder's sizes.
 */
#include "platform/render/png_icons.h"

#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <system_error>

#include "platform/render/icon_pictures.h"

namespace engine {

std::vector<int> PngIconSizes(const std::filesystem::path& folder) {
    std::vector<int> sizes;
    std::error_code ec;
    // A folder that cannot be opened sets ec and yields no entries, so the result is an empty
    // list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        int size = 0;
        const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), size);
        // The whole name must be a positive number: "64" counts, while "64px" and "0" are skipped.
        if (err == std::errc{} && end == name.data() + name.size() && size > 0 &&
            entry.is_directory(ec))
            sizes.push_back(size);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

int NearestPngIconSize(std::span<const int> sizes, int pixels) {
    if (sizes.empty()) return pixels;
    // Needs ascending sizes. From 32, 64 and 128, a request for 48 gives 64, one for 64 gives 64,
    // and one for 200 falls back to 128.
    const auto at = std::lower_bound(sizes.begin(), sizes.end(), pixels);
    return at == sizes.end() ? sizes.back() : *at;
}

std::shared_ptr<Texture> LoadPngIcon(const std::filesystem::path& folder, std::string_view name,
                                     int size, std::string* error) {
    const std::filesystem::path file = folder / std::to_string(size) / (std::string(name) + ".png");
    int width = 0, height = 0, channels = 0;
    // The last argument forces four channels whatever the file holds, so a row is always width * 4
    // bytes.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (error) *error = "cannot read " + file.string() + " (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    // PNG rows run top first, texture rows bottom first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(data + row * y, row,
                    rgba.data() + row * static_cast<std::size_t>(height - 1 - y));
    stbi_image_free(data);
    // Works on the copied pixels and must come before SetPixels, so that the texture receives the
    // bled edges.
    BleedIntoTransparent(rgba, width, height);
    auto texture = std::make_shared<Texture>(width, height, Vec4{0, 0, 0, 0});
    texture->SetPixels(rgba);
    return texture;
}

#if defined(__EMSCRIPTEN__)
// The web build's icon library reads the PNGs (the native one draws the SVGs: svg_raster.cpp).
int IconPictureSize(const std::filesystem::path& folder, int pixels) {
    static std::map<std::filesystem::path, std::vector<int>> sizes;  // the folders never change
    auto it = sizes.find(folder);
    // The folder is scanned on first use only; an empty result is remembered too, and the
    // requested size is then returned unchanged.
    if (it == sizes.end()) it = sizes.emplace(folder, PngIconSizes(folder)).first;
    return NearestPngIconSize(it->second, pixels);
}

std::shared_ptr<Texture> LoadIconPicture(const std::filesystem::path& folder, std::string_view name,
                                         int size, std::string* error) {
    return LoadPngIcon(folder, name, size, error);
}
#endif

}  // namespace engine
