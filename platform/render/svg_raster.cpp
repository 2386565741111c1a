/*
 * Turns an icon's SVG file or in-memory SVG text into a square texture, with librsvg drawing into
 * a cairo image. The loader reads the whole file and hands its text to the rasteriser, which draws
 * at the requested size and then converts cairo's pixels to the texture's layout. Failures come
 * back as a null pointer, with the reason in the caller's optional error string. Nothing is cached
 * here, so each load reads and draws again.
 */
#include "platform/render/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/icon_pictures.h"

namespace engine {
namespace {

// Cairo gives premultiplied BGRA (native-endian ARGB32), top row first; textures are straight
// RGBA, bottom row first.
void CopyFromCairo(const unsigned char* data, int stride, int size, Texture& out) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        // The stride counts bytes, so it is applied before the cast; rows may be padded beyond
        // size * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        // Flips the rows: with size 4, cairo's row 0 lands in row 3.
        std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(size - 1 - y) * size * 4;
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            // Skipping alpha 0 avoids dividing by zero below and leaves the pixel at the zeros it
            // was filled with.
            if (a == 0) continue;
            // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128.
            auto unpremultiply = [a](unsigned c) {
                return static_cast<std::uint8_t>(std::min(255u, (c * 255u + a / 2) / a));
            };
            dst[x * 4 + 0] = unpremultiply((p >> 16) & 0xff);
            dst[x * 4 + 1] = unpremultiply((p >> 8) & 0xff);
            dst[x * 4 + 2] = unpremultiply(p & 0xff);
            dst[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    BleedIntoTransparent(rgba, size, size);
    out.SetPixels(rgba);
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
        // The message belongs to the GError, so it is copied before the error is freed.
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
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    std::shared_ptr<Texture> texture;
    if (drawn) {
        texture = std::make_shared<Texture>(pixels, pixels, Vec4{0, 0, 0, 0});
        CopyFromCairo(cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface), pixels, *texture);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    // Reported only here, once the cairo and librsvg objects are released on both paths.
    if (!drawn) return fail(why);
    return texture;
}

// The native game draws each icon's SVG at the size it is shown (rounded to a multiple of 4).
int IconPictureSize(const std::filesystem::path&, int pixels) {
    return IconLibrary::RoundedSize(pixels);
}

// The size is used as given; rounding is left to IconPictureSize.
std::shared_ptr<Texture> LoadIconPicture(const std::filesystem::path& folder, std::string_view name,
                                         int size, std::string* error) {
    const std::filesystem::path file = folder / (std::string(name) + ".svg");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return nullptr;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.empty()) {
        if (error) *error = file.string() + " is empty";
        return nullptr;
    }
    return RasteriseSvg(text, size, error);
}

}  // namespace engine
