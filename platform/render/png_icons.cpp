// The web build's icon pictures: the build draws every SVG of the icon set into PNGs at a few
// sizes, one folder per size (`<folder>/<size>/<name>.png`), since the browser build has no SVG
// renderer. An icon takes the smallest size at or above what it is shown at (the largest when it
// is shown larger still), so it is never blurred by enlarging and at most halved by the GPU.

#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <system_error>

#include "platform/render/icon_pictures.h"

namespace engine {
namespace {

// The sizes drawn for a folder: the names of its numeric subfolders, smallest first.
const std::vector<int>& SizesIn(const std::filesystem::path& folder) {
    static std::map<std::filesystem::path, std::vector<int>> known;
    auto [it, added] = known.try_emplace(folder);
    if (!added) return it->second;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        int size = 0;
        const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), size);
        if (err == std::errc{} && end == name.data() + name.size() && size > 0 &&
            entry.is_directory(ec))
            it->second.push_back(size);
    }
    std::sort(it->second.begin(), it->second.end());
    return it->second;
}

}  // namespace

int IconPictureSize(const std::filesystem::path& folder, int pixels) {
    const std::vector<int>& sizes = SizesIn(folder);
    if (sizes.empty()) return pixels;  // nothing drawn: the icon shows the missing picture
    const auto at = std::lower_bound(sizes.begin(), sizes.end(), pixels);
    return at == sizes.end() ? sizes.back() : *at;
}

std::shared_ptr<Texture> LoadIconPicture(const std::filesystem::path& folder, std::string_view name,
                                         int size, std::string* error) {
    const std::filesystem::path file = folder / std::to_string(size) / (std::string(name) + ".png");
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (error) *error = "cannot read " + file.string() + ": " + stbi_failure_reason();
        return nullptr;
    }
    // PNG rows run top first, texture rows bottom first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rgba(row * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(data + row * y, row, rgba.data() + row * (height - 1 - y));
    stbi_image_free(data);
    BleedIntoTransparent(rgba, width, height);
    auto texture = std::make_shared<Texture>(width, height, Vec4{0, 0, 0, 0});
    texture->SetPixels(rgba);
    return texture;
}

}  // namespace engine
