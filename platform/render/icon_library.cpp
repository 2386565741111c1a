/*
 * Hands out icon textures by name and pixel size, caching each result. Icon rounds the requested
 * size, looks in cache_, and on a miss loads the picture or draws a grey tile with a red cross in
 * its place. ok_ remembers per name whether the latest load worked, which Loaded reports and which
 * limits error logging. Changing the folder empties both maps, because their keys do not contain
 * it.
 */
#include "platform/render/svg_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/render/icon_pictures.h"

namespace engine {

void BleedIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height) {
    // Neighbours are read from an untouched copy, so colour spreads by one pixel; reading rgba
    // itself could smear it along the scan. Alpha stays 0.
    const std::vector<std::uint8_t> source = rgba;
    const auto at = [width](int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = rgba.data() + at(x, y);
            if (p[3] != 0) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const std::uint8_t* q = source.data() + at(nx, ny);
                if (q[3] == 0) continue;
                std::copy(q, q + 3, p);
                break;
            }
        }
    }
}

std::shared_ptr<Texture> MissingPicture(int pixels) {
    const int n = std::max(4, pixels);
    auto texture = std::make_shared<Texture>(n, n, Vec4{0, 0, 0, 0});
    const float half = n * 0.5f, radius = n * 0.18f, bar = std::max(1.0f, n * 0.07f);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float px = x + 0.5f - half, py = y + 0.5f - half;
            // Rounded square tile.
            const float qx = std::max(std::abs(px) - (half - radius - 1), 0.0f);
            const float qy = std::max(std::abs(py) - (half - radius - 1), 0.0f);
            const float tile = std::sqrt(qx * qx + qy * qy) - radius;
            if (tile > 0.5f) continue;
            Vec4 c{0.55f, 0.56f, 0.60f, std::clamp(0.5f - tile, 0.0f, 1.0f)};
            // The cross: distance to either diagonal, inside the inner 60 %.
            const float d = std::min(std::abs(px - py), std::abs(px + py)) / std::sqrt(2.0f);
            if (std::max(std::abs(px), std::abs(py)) < half * 0.6f && d < bar)
                c = {0.92f, 0.16f, 0.2f, c.a};
            texture->SetPixel(x, y, c);
        }
    }
    return texture;
}

IconLibrary& IconLibrary::Get() {
    static IconLibrary library;
    return library;
}

void IconLibrary::SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    Clear();
}

void IconLibrary::Clear() {
    cache_.clear();
    ok_.clear();
}

int IconLibrary::RoundedSize(int pixels) {
    const int clamped = std::clamp(pixels, 4, 1024);
    // Rounds up to a multiple of 4: 33 becomes 36, 32 stays 32.
    return (clamped + 3) / 4 * 4;
}

bool IconLibrary::Loaded(std::string_view name) const {
    const auto it = ok_.find(name);
    return it != ok_.end() && it->second;
}

std::shared_ptr<const Texture> IconLibrary::Icon(std::string_view name, int pixels) {
    const int size = IconPictureSize(folder_, RoundedSize(pixels));
    const auto key = std::pair{std::string(name), size};
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;

    std::string error;
    std::shared_ptr<const Texture> texture = LoadIconPicture(folder_, name, size, &error);
    // One error per icon, however many sizes ask for it.
    if (!texture && !ok_.contains(name)) Log::Error("icon \"{}\": {}", name, error);
    // Written after the check above, which relies on the name being absent at its first failure.
    ok_[std::string(name)] = texture != nullptr;
    // The placeholder is cached as well, so a failed icon is not tried again at this size until
    // Clear.
    if (!texture) texture = MissingPicture(size);
    cache_.emplace(key, texture);
    return texture;
}

}  // namespace engine
