#include "platform/render/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

// Cairo gives premultiplied BGRA (native-endian ARGB32), top row first; textures are straight
// RGBA, bottom row first. Fully transparent pixels borrow the colour of a visible neighbour so
// that linear filtering does not pull a dark fringe into the edges.
void CopyFromCairo(const unsigned char* data, int stride, int size, Texture& out) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(size - 1 - y) * size * 4;
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            if (a == 0) continue;
            auto unpremultiply = [a](unsigned c) {
                return static_cast<std::uint8_t>(std::min(255u, (c * 255u + a / 2) / a));
            };
            dst[x * 4 + 0] = unpremultiply((p >> 16) & 0xff);
            dst[x * 4 + 1] = unpremultiply((p >> 8) & 0xff);
            dst[x * 4 + 2] = unpremultiply(p & 0xff);
            dst[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    std::vector<std::uint8_t> bled = rgba;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = bled.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            if (p[3] != 0) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                const std::uint8_t* q =
                    rgba.data() + (static_cast<std::size_t>(ny) * size + nx) * 4;
                if (q[3] == 0) continue;
                std::copy(q, q + 3, p);
                break;
            }
        }
    }
    out.SetPixels(bled);
}

}  // namespace

std::shared_ptr<Texture> RasteriseSvg(std::string_view svg, int pixels, std::string* error) {
    auto fail = [error](std::string why) -> std::shared_ptr<Texture> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (pixels <= 0) return fail("size must be positive");
    if (svg.empty()) return fail("empty document");
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                   static_cast<gsize>(svg.size()), &gerror);
    if (handle == nullptr) {
        std::string why = gerror ? gerror->message : "unreadable SVG";
        if (gerror) g_error_free(gerror);
        return fail(why);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(pixels), double(pixels)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror) != FALSE;
    std::string why;
    if (!drawn) why = gerror ? gerror->message : "could not draw the SVG";
    if (gerror) g_error_free(gerror);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::shared_ptr<Texture> texture;
    if (drawn) {
        texture = std::make_shared<Texture>(pixels, pixels, Vec4{0, 0, 0, 0});
        CopyFromCairo(cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface), pixels, *texture);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (!drawn) return fail(why);
    return texture;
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
    sources_.clear();
    ok_.clear();
}

int IconLibrary::RoundedSize(int pixels) {
    const int clamped = std::clamp(pixels, 4, 1024);
    return (clamped + 3) / 4 * 4;
}

bool IconLibrary::Loaded(std::string_view name) const {
    const auto it = ok_.find(name);
    return it != ok_.end() && it->second;
}

std::shared_ptr<const Texture> IconLibrary::Icon(std::string_view name, int pixels) {
    const int size = RoundedSize(pixels);
    const auto key = std::pair{std::string(name), size};
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;

    auto source = sources_.find(name);
    if (source == sources_.end()) {
        const std::filesystem::path file = folder_ / (std::string(name) + ".svg");
        std::ifstream in(file, std::ios::binary);
        std::string text;
        if (in) {
            text.assign(std::istreambuf_iterator<char>(in), {});
            if (text.empty()) Log::Error("icon \"{}\": {} is empty", name, file.string());
        } else {
            Log::Error("icon \"{}\": cannot read {}", name, file.string());
        }
        source = sources_.emplace(std::string(name), std::move(text)).first;
    }
    std::shared_ptr<const Texture> texture;
    if (!source->second.empty()) {
        std::string error;
        texture = RasteriseSvg(source->second, size, &error);
        if (!texture && !ok_.contains(name)) Log::Error("icon \"{}\": {}", name, error);
    }
    ok_[std::string(name)] = texture != nullptr;
    if (!texture) texture = MissingPicture(size);
    cache_.emplace(key, texture);
    return texture;
}

}  // namespace engine
